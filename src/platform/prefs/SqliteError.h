#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A failed SQLite call inside the stores; caught at the store's boundary and logged. Carries SQLite's
// primary result code (SQLITE_ERROR when the failure came from outside SQLite).
class SqliteError : public std::runtime_error {
public:
    static constexpr int kGenericError = 1;  // SQLITE_ERROR

    explicit SqliteError(const std::string& what, int resultCode = kGenericError)
        : std::runtime_error(what), _resultCode(resultCode) {}

    int ResultCode() const { return _resultCode; }
    // The file is not a database, or its content is malformed: it will never read again. Busy, locked,
    // full, permission and I/O failures are not damage.
    bool IsDamage() const;

private:
    int _resultCode;
};

}  // namespace engine

#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A failed SQLite call inside the stores; caught at the store's boundary and logged.
class SqliteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine

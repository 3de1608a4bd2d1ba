#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

using SqliteArg = std::variant<int64_t, double, std::string_view>;
using SqliteValue = std::variant<int64_t, double, std::string>;

// One prepared statement, reused; every run binds its parameters (?1, ?2, ...) afresh and resets
// the statement afterwards, so no read stays open between calls. Failures throw SqliteError.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* database, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void Execute(std::initializer_list<SqliteArg> args);
    // Column 0 of the first row; nullopt when there is no row or the value is NULL.
    std::optional<SqliteValue> QueryValue(std::initializer_list<SqliteArg> args);

private:
    void Bind(std::initializer_list<SqliteArg> args);
    bool Step();
    SqliteValue Column() const;
    [[noreturn]] void Fail(const char* operation) const;

    sqlite3* _database;
    sqlite3_stmt* _statement = nullptr;
};

}  // namespace engine

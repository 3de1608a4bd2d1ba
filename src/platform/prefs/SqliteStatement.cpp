/*
 * Runs one prepared statement repeatedly: bind the arguments, step, then reset. Execute steps
 * until SQLite is done, while QueryValue stops at the first row and copies out column 0. Both set
 * up the reset before binding, so a bind or step that throws still leaves the statement ready for
 * the next run. The database handle is borrowed and must outlive this object.
 */
#include "platform/prefs/SqliteStatement.h"

#include <sqlite3.h>

#include "platform/prefs/SqliteError.h"

namespace engine {
namespace {

// Resets the statement however the run ends.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : _statement(statement) {}
    ~ResetOnExit() {
        // The result is ignored because a failed step has already been reported. Resetting keeps
        // the bindings, so they are cleared separately, which drops the pointers into the caller's
        // text.
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* _statement;
};

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* database, std::string_view sql) : _database(database) {
    if (sqlite3_prepare_v3(database, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &_statement, nullptr) != SQLITE_OK) {
        // SQLite leaves the statement null on failure, so nothing needs finalizing although the
        // destructor will not run.
        Fail("prepare");
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(_statement);
}

void SqliteStatement::Execute(std::initializer_list<SqliteArg> args) {
    ResetOnExit reset(_statement);
    Bind(args);
    // Rows are discarded; the statement has finished only when Step returns false.
    while (Step()) {
    }
}

std::optional<SqliteValue> SqliteStatement::QueryValue(std::initializer_list<SqliteArg> args) {
    ResetOnExit reset(_statement);
    Bind(args);
    // NULL is tested here because Column would turn it into an empty string.
    if (!Step() || sqlite3_column_type(_statement, 0) == SQLITE_NULL) return std::nullopt;
    // The value is copied before the reset runs, which would invalidate SQLite's column memory.
    return Column();
}

void SqliteStatement::Bind(std::initializer_list<SqliteArg> args) {
    // SQLite numbers parameters from 1, so the arguments {key, value} go to ?1 and ?2.
    int index = 1;
    for (const SqliteArg& arg : args) {
        int result = SQLITE_OK;
        if (const auto* integer = std::get_if<int64_t>(&arg)) {
            result = sqlite3_bind_int64(_statement, index, *integer);
        } else if (const auto* real = std::get_if<double>(&arg)) {
            result = sqlite3_bind_double(_statement, index, *real);
        } else {
            const std::string_view text = std::get<std::string_view>(arg);
            // The text outlives the run, and the bindings are cleared when it ends: no copy is needed.
            result =
                sqlite3_bind_text64(_statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        if (result != SQLITE_OK) Fail("bind");
        ++index;
    }
}

bool SqliteStatement::Step() {
    const int result = sqlite3_step(_statement);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    Fail("step");
}

SqliteValue SqliteStatement::Column() const {
    switch (sqlite3_column_type(_statement, 0)) {
        case SQLITE_INTEGER:
            return static_cast<int64_t>(sqlite3_column_int64(_statement, 0));
        case SQLITE_FLOAT:
            return sqlite3_column_double(_statement, 0);
        default: {
            // The pointer may be null for a zero-length value. Taking the length from SQLite keeps
            // zero bytes inside the text.
            const auto* text = static_cast<const char*>(sqlite3_column_blob(_statement, 0));
            return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(_statement, 0)));
        }
    }
}

void SqliteStatement::Fail(const char* operation) const {
    throw SqliteError(std::string("sqlite ") + operation + ": " + sqlite3_errmsg(_database),
                      sqlite3_errcode(_database) & 0xFF);
}

}  // namespace engine

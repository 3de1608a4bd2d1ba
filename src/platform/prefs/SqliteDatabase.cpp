/*
 * Owns one SQLite connection from opening through setup to closing, and turns a failed open, exec
 * or checkpoint into a SqliteError with SQLite's message.
 */
#include "platform/prefs/SqliteDatabase.h"

#include <sqlite3.h>

#include <string>

#include "platform/prefs/SqliteError.h"

namespace engine {
namespace {

constexpr int BusyTimeoutMilliseconds = 2000;

}  // namespace

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file, std::string_view setupSql) {
    const int result =
        sqlite3_open_v2(file.c_str(), &_database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed;
        // closing a null handle does nothing.
        const std::string message = _database ? sqlite3_errmsg(_database) : sqlite3_errstr(result);
        sqlite3_close(_database);
        // The low byte is the primary code, which IsDamage compares: extended code 266 becomes 10,
        // SQLITE_IOERR.
        throw SqliteError("sqlite open " + file.string() + ": " + message, result & 0xFF);
    }
    sqlite3_busy_timeout(_database, BusyTimeoutMilliseconds);
    try {
        Execute(setupSql);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the handle is closed here.
        sqlite3_close(_database);
        throw;
    }
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close_v2(_database);
}

void SqliteDatabase::Execute(std::string_view sql) {
    // A view need not end in a zero byte, which sqlite3_exec requires, hence the copy.
    if (sqlite3_exec(_database, std::string(sql).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail("exec");
}

void SqliteDatabase::Checkpoint() {
    if (sqlite3_wal_checkpoint_v2(_database, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) !=
        SQLITE_OK) {
        Fail("checkpoint");
    }
}

void SqliteDatabase::Fail(const char* operation) const {
    throw SqliteError(std::string("sqlite ") + operation + ": " + sqlite3_errmsg(_database),
                      sqlite3_errcode(_database) & 0xFF);
}

}  // namespace engine

#pragma once

#include <filesystem>
#include <string_view>

struct sqlite3;

namespace engine {

// An open SQLite file. Failures throw SqliteError.
class SqliteDatabase {
public:
    // Opens (creating when missing) and runs `setupSql`, which may hold several statements.
    SqliteDatabase(const std::filesystem::path& file, std::string_view setupSql);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Copies the write-ahead log into the database file and syncs both to disk.
    void Checkpoint();

    // Runs `sql`, which may hold several statements (a transaction's BEGIN and COMMIT among them).
    void Execute(std::string_view sql);

    sqlite3* Handle() const { return _database; }

private:
    [[noreturn]] void Fail(const char* operation) const;

    sqlite3* _database = nullptr;
};

}  // namespace engine

#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <utility>
#include <string_view>

#include "platform/prefs/SqliteDatabase.h"
#include "platform/prefs/SqliteStatement.h"

namespace engine {

struct KeyValueFileOptions {
    // The file is created with mode 0600 before SQLite opens it (its journal files take the same
    // mode), and an existing file is narrowed to 0600.
    bool ownerOnly = false;
    // Sync to disk at every write (synchronous=FULL); otherwise a write survives a killed process at
    // once and a power loss after Flush.
    bool syncEachWrite = false;
};

// A SQLite file of key -> value (integer, real or text) in write-ahead-log mode. Every write is
// committed when the call returns. Keys and values are bound parameters, stored verbatim.
// Failures throw SqliteError.
class KeyValueFile {
public:
    KeyValueFile(const std::filesystem::path& file, KeyValueFileOptions options);

    const std::filesystem::path& File() const { return _file; }

    std::optional<SqliteValue> Get(std::string_view key);
    // The stored value when it is a V (int64_t, double or std::string); nullopt otherwise.
    template <class V>
    std::optional<V> GetAs(std::string_view key) {
        std::optional<SqliteValue> value = Get(key);
        if (!value || !std::holds_alternative<V>(*value)) return std::nullopt;
        return std::get<V>(std::move(*value));
    }
    void Put(std::string_view key, SqliteArg value);
    // Puts every entry in one transaction: after a crash either all of them are stored or none.
    void PutAll(std::span<const std::pair<std::string_view, SqliteArg>> entries);
    void Delete(std::string_view key);
    void DeleteAll();
    // Makes every committed write durable in the database file itself.
    void Flush();

private:
    std::filesystem::path _file;
    SqliteDatabase _database;
    SqliteStatement _get;
    SqliteStatement _put;
    SqliteStatement _delete;
    SqliteStatement _deleteAll;
};

}  // namespace engine

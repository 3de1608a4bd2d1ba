/*
 * Keeps key-value pairs in a single SQLite table, through statements prepared once and run again
 * for each call. Construction goes in a fixed order: folder, optional owner-only file, database
 * with its settings and table, then the statements, which cannot be prepared before the table
 * exists. Single writes each commit by themselves, while PutAll groups its writes in one
 * transaction.
 */
#include "platform/prefs/KeyValueFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <string>

#include "platform/prefs/SqliteError.h"

namespace engine {
namespace {

constexpr mode_t OwnerOnlyMode = S_IRUSR | S_IWUSR;

void CreateOwnerOnly(const std::filesystem::path& file) {
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link. An
    // existing file is opened with its contents kept.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, OwnerOnlyMode);
    if (fd < 0) throw SqliteError("cannot create " + file.string() + ": " + std::strerror(errno));
    struct stat status {};
    // The mode passed to open applies only to a new file, so an existing one is checked here:
    // 0644, for instance, is narrowed to 0600.
    const bool narrowed = fstat(fd, &status) == 0 &&
                          ((status.st_mode & 0777) == OwnerOnlyMode || fchmod(fd, OwnerOnlyMode) == 0);
    close(fd);
    if (!narrowed) throw SqliteError("cannot make " + file.string() + " owner-only: " + std::strerror(errno));
}

// Returns its argument so that it can run inside the initialiser of _database, before SQLite opens
// the file.
const std::filesystem::path& PrepareFile(const std::filesystem::path& file,
                                         const KeyValueFileOptions& options) {
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) throw SqliteError("cannot create folder of " + file.string() + ": " + error.message());
    if (options.ownerOnly) CreateOwnerOnly(file);
    return file;
}

// The log is copied back into the file (and synced) once it holds about 16 MB, so a value of megabytes is
// not checkpointed at every other write; the page cache holds such a value whole, so replacing it does not
// read its old pages back from disk.
constexpr int AutoCheckpointPages = 4096;
constexpr int CacheKibibytes = 16384;

std::string SetupSql(const KeyValueFileOptions& options) {
    // In WAL mode, FULL syncs the log at each commit. NORMAL leaves that to checkpoints, so a
    // power cut may lose the latest commits but does not corrupt the database.
    return std::string("PRAGMA journal_mode=WAL;") +
           (options.syncEachWrite ? "PRAGMA synchronous=FULL;" : "PRAGMA synchronous=NORMAL;") +
           "PRAGMA wal_autocheckpoint=" + std::to_string(AutoCheckpointPages) + ";PRAGMA cache_size=-" +
           std::to_string(CacheKibibytes) +
           ";CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
}

}  // namespace

KeyValueFile::KeyValueFile(const std::filesystem::path& file, KeyValueFileOptions options)
    : _file(file),
      _database(PrepareFile(file, options), SetupSql(options)),
      _get(_database.Handle(), "SELECT value FROM entries WHERE key = ?1"),
      _put(_database.Handle(), "INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)"),
      _delete(_database.Handle(), "DELETE FROM entries WHERE key = ?1"),
      _deleteAll(_database.Handle(), "DELETE FROM entries") {}

std::optional<SqliteValue> KeyValueFile::Get(std::string_view key) {
    return _get.QueryValue({key});
}

void KeyValueFile::Put(std::string_view key, SqliteArg value) {
    _put.Execute({key, value});
}

void KeyValueFile::PutAll(std::span<const std::pair<std::string_view, SqliteArg>> entries) {
    // IMMEDIATE takes the write lock at the start, so a competing writer is met before any entry
    // is written.
    _database.Execute("BEGIN IMMEDIATE");
    try {
        // A key given twice ends with its later value, as each put replaces the row.
        for (const auto& [key, value] : entries) _put.Execute({key, value});
        _database.Execute("COMMIT");
    } catch (...) {
        // The result is ignored so that a failed rollback does not hide the error being rethrown.
        sqlite3_exec(_database.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void KeyValueFile::Delete(std::string_view key) {
    _delete.Execute({key});
}

void KeyValueFile::DeleteAll() {
    _deleteAll.Execute({});
}

void KeyValueFile::Flush() {
    _database.Checkpoint();
}

}  // namespace engine

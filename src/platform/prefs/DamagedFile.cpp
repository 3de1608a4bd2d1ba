/*
 * Renames a database under the first free numbered name, then gives its companion files the same
 * new stem. SQLite finds those files by name, so they must move too: left behind, they would be
 * taken for the new database's own.
 */
#include "platform/prefs/DamagedFile.h"

#include <string>
#include <string_view>

namespace engine {
namespace {

constexpr int kMaxBackups = 100;
// SQLite's own files beside a database.
constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    return std::filesystem::path(file.string() + std::string(suffix));
}

std::filesystem::path BackupName(const std::filesystem::path& file) {
    std::filesystem::path backup;
    for (int number = 1; number <= kMaxBackups; ++number) {
        backup = WithSuffix(file, ".damaged-" + std::to_string(number));
        std::error_code error;
        // A name whose check fails counts as taken. When no number is free, the loop leaves the
        // name ending in 100.
        if (!std::filesystem::exists(backup, error) && !error) break;
    }
    return backup;
}

}  // namespace

std::filesystem::path DamagedFile::SetAside(const std::filesystem::path& file) {
    const std::filesystem::path backup = BackupName(file);
    std::filesystem::rename(file, backup);
    for (const char* suffix : kCompanionSuffixes) {
        std::error_code error;
        if (std::filesystem::exists(WithSuffix(file, suffix), error))
            std::filesystem::rename(WithSuffix(file, suffix), WithSuffix(backup, suffix));
    }
    return backup;
}

}  // namespace engine

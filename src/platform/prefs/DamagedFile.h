#pragma once

#include <filesystem>

namespace engine {

// Moves a damaged SQLite file aside, so that a new one can be made in its place.
class DamagedFile {
public:
    // Renames `file` and its journal and log files to "<file>.damaged-<n>" (the first n not taken; the last
    // one is replaced once every name is) and gives that name. Throws std::filesystem::filesystem_error.
    static std::filesystem::path SetAside(const std::filesystem::path& file);
};

}  // namespace engine

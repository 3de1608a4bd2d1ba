#pragma once

#include <cstdlib>
#include <filesystem>

// The source tree: $HD_SOURCE_DIR (set by CTest), else the first folder up from here holding content/.
inline std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("HD_SOURCE_DIR")) return dir;
    std::filesystem::path folder = std::filesystem::current_path();
    for (int up = 0; up < 8 && !std::filesystem::exists(folder / "content/builtin"); ++up)
        folder = folder.parent_path();
    return folder;
}

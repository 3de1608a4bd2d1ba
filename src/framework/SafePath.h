#pragma once

#include <optional>
#include <string>
#include <string_view>

// The check every name or path from outside (server, version files, bundles) passes before it touches
// the file system. A safe relative path is not empty, does not start with "/", holds no backslash and no
// NUL, and every "/"-separated segment is non-empty and not "..".
class SafePath {
public:
    static bool IsSafeRelativePath(std::string_view path);
    // `root` + "/" + `relative` when `relative` is safe; nullopt otherwise.
    static std::optional<std::string> Combine(std::string_view root, std::string_view relative);
};

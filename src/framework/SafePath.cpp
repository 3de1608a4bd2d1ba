#include "framework/SafePath.h"

bool SafePath::IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos) {
        return false;
    }
    size_t start = 0;
    while (true) {
        const size_t end = path.find('/', start);
        const std::string_view segment =
            path.substr(start, end == std::string_view::npos ? end : end - start);
        if (segment.empty() || segment == "..") return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

std::optional<std::string> SafePath::Combine(std::string_view root, std::string_view relative) {
    if (!IsSafeRelativePath(relative)) return std::nullopt;
    std::string combined(root);
    combined += '/';
    combined += relative;
    return combined;
}

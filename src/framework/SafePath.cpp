/*
 * Judges a relative path by its text alone, without asking the file system, and joins it to a root
 * once it passes.
 */
#include "framework/SafePath.h"

#include <algorithm>

#include "framework/text/StringSplit.h"

bool SafePath::IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos) {
        return false;
    }
    // Only a whole segment counts: "a/../b" fails, "a/..b" passes.
    return std::ranges::none_of(StringSplit::Split(path, '/'),
                                [](std::string_view segment) { return segment.empty() || segment == ".."; });
}

std::optional<std::string> SafePath::Combine(std::string_view root, std::string_view relative) {
    if (!IsSafeRelativePath(relative)) return std::nullopt;
    // The root is taken unchecked.
    std::string combined(root);
    combined += '/';
    combined += relative;
    return combined;
}

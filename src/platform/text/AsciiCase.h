#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace engine {

// Case rules of names, paths and header fields: ASCII letters only, other bytes (UTF-8 sequences) stay as
// they are.
class AsciiCase {
public:
    static char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

    static std::string Lower(std::string_view text) {
        std::string lower(text);
        for (char& c : lower) c = Lower(c);
        return lower;
    }

    static bool Equal(std::string_view a, std::string_view b) {
        return std::ranges::equal(a, b, [](char x, char y) { return Lower(x) == Lower(y); });
    }
};

}  // namespace engine

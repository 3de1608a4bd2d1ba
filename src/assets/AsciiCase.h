#pragma once

#include <algorithm>
#include <string>
#include <string_view>

// Case rules of asset paths and settings lookups: ASCII letters only, other bytes stay as they are.
class AsciiCase {
public:
    static std::string Lower(std::string_view text) {
        std::string lower(text);
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
            return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        });
        return lower;
    }
    static bool Equal(std::string_view a, std::string_view b) {
        return a.size() == b.size() && Lower(a) == Lower(b);
    }
};

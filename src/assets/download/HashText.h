#pragma once

#include <string_view>

// MD5 texts as the version files and the downloader compare them: white space around them does not count,
// letter case does.
class HashText {
public:
    static std::string_view Trim(std::string_view text) {
        constexpr std::string_view space = " \t\n\v\f\r";
        const auto first = text.find_first_not_of(space);
        if (first == std::string_view::npos) return {};
        return text.substr(first, text.find_last_not_of(space) - first + 1);
    }
    static bool Equal(std::string_view a, std::string_view b) { return Trim(a) == Trim(b); }
};

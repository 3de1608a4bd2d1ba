#pragma once

#include <string_view>

// White space as numbers, codes and hashes in texts are read: the ASCII space, \t, \n, \v, \f and \r.
// Other bytes (UTF-8 sequences included) are never space.
class AsciiSpace {
public:
    static constexpr std::string_view Characters = " \t\n\v\f\r";

    // `text` without the white space at either end.
    static std::string_view Trim(std::string_view text) {
        const auto first = text.find_first_not_of(Characters);
        if (first == std::string_view::npos) return {};
        return text.substr(first, text.find_last_not_of(Characters) - first + 1);
    }
};

#pragma once

#include <string_view>

class StringExtension {
public:
    // True for the empty text and the text "none" (exact case).
    static bool IsEmptyString(std::string_view str) { return str.empty() || str == "none"; }
};

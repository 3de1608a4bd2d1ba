#pragma once

#include <string_view>

#include "framework/text/AsciiSpace.h"

// MD5 texts as the version files and the downloader compare them: white space around them does not count,
// letter case does.
class HashText {
public:
    static bool Equal(std::string_view a, std::string_view b) {
        return AsciiSpace::Trim(a) == AsciiSpace::Trim(b);
    }
};

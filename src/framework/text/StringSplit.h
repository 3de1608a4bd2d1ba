#pragma once

#include <string_view>
#include <vector>

// Splitting at a separator character, keeping empty pieces ("a,,b" gives three, "" gives one empty piece).
class StringSplit {
public:
    static std::vector<std::string_view> Split(std::string_view text, char separator);
};

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/text/Culture.h"

// Number texts for DotNetFormat: the standard formats N, F, C, D, G (optional precision 0-99) and custom
// patterns. Throws FormatError for a format it cannot apply.
class NumberFormat {
public:
    static std::string Format(const Culture& culture, int64_t value, std::string_view format);
    static std::string Format(const Culture& culture, uint64_t value, std::string_view format);
    static std::string Format(const Culture& culture, double value, std::string_view format);
    static std::string Format(const Culture& culture, float value, std::string_view format);
};

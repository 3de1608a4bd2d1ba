#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/text/Culture.h"

namespace reflect {

// Number texts as a value's default text and its parse in one culture: integers with an optional
// leading sign and white space around; floats also with the culture's decimal separator, group
// separators and an exponent. Floats are written in their shortest exact form. Overflow fails.
class CultureNumbers {
public:
    static std::string Text(int64_t value, const Culture& culture);
    static std::string Text(uint64_t value, const Culture& culture);
    static std::string Text(double value, const Culture& culture);
    static std::string Text(float value, const Culture& culture);

    static std::optional<int64_t> ParseInt64(std::string_view text, const Culture& culture);
    static std::optional<uint64_t> ParseUInt64(std::string_view text, const Culture& culture);
    static std::optional<int32_t> ParseInt32(std::string_view text, const Culture& culture);
    static std::optional<double> ParseDouble(std::string_view text, const Culture& culture);
    static std::optional<float> ParseFloat(std::string_view text, const Culture& culture);
};

}  // namespace reflect

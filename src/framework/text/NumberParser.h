#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Culture-invariant number parsing for configuration and protocol texts: optional white space around the
// number and an optional leading sign; floats also take a "." decimal point, an exponent, "," group
// separators in the integer digits, and "NaN", "Infinity", "-Infinity". Overflow is a failure.
class NumberParser {
public:
    static std::optional<int32_t> ParseInt32(std::string_view text);
    static std::optional<uint32_t> ParseUInt32(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);
};

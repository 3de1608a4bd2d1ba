#pragma once

#include <string>
#include <string_view>

namespace MirelSDK {

// Store prices as texts: the store gives its decimal price as exact invariant text ("1.99"), never as a
// binary float, so these work on the digits.
class PriceText {
public:
    // The decimal text formatted "#0.00" in the invariant culture: at least one integer digit, two
    // decimals, rounded half away from zero. Throws std::invalid_argument for a text that is not a
    // plain decimal number ("-1.5", "2", "0.125"; no exponent, no separators).
    static std::string TwoDecimals(std::string_view decimal);
    // The currency symbol of a localised price text: the text with the formatted price removed, trimmed
    // of white space (the no-break space included).
    static std::string Symbol(std::string_view priceText, std::string_view decimal);
};

}  // namespace MirelSDK

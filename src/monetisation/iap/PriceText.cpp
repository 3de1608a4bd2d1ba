/*
 * Turns a store's decimal price text into a two-decimal string and uses that string to cut the
 * currency symbol out of a localised price. All the work is on characters, so no binary rounding
 * can enter. Symbol calls TwoDecimals first, so a malformed decimal throws there too, before the
 * localised text is examined.
 */
#include "monetisation/iap/PriceText.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace MirelSDK {

namespace {

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
constexpr std::string_view kAsciiSpace = " \t\n\v\f\r";

// True for an empty text as well, so the caller tests for missing digits itself. The cast is
// needed because isdigit is undefined for negative char values.
bool AllDigits(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// Adds one to the decimal digits, carrying leftwards; "99" becomes "100".
void Increment(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// Each pass takes at most one space off each end and the loop stops after a pass that removed
// nothing. The no-break space is two bytes in UTF-8 and is matched as a pair, so no half character
// is left behind.
std::string_view TrimSpace(std::string_view text) {
    for (bool trimmed = true; trimmed && !text.empty();) {
        trimmed = false;
        if (kAsciiSpace.find(text.front()) != std::string_view::npos) {
            text.remove_prefix(1);
            trimmed = true;
        } else if (text.starts_with(kNoBreakSpace)) {
            text.remove_prefix(kNoBreakSpace.size());
            trimmed = true;
        }
        // The front removal may have emptied the view, and back() on an empty view is undefined.
        if (text.empty()) break;
        if (kAsciiSpace.find(text.back()) != std::string_view::npos) {
            text.remove_suffix(1);
            trimmed = true;
        } else if (text.ends_with(kNoBreakSpace)) {
            text.remove_suffix(kNoBreakSpace.size());
            trimmed = true;
        }
    }
    return text;
}

}  // namespace

// Accepts ".5" but rejects "5.", a lone "-" and an empty text.
std::string PriceText::TwoDecimals(std::string_view decimal) {
    const bool negative = decimal.starts_with('-');
    if (negative) decimal.remove_prefix(1);
    const auto point = decimal.find('.');
    std::string_view whole = decimal.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : decimal.substr(point + 1);
    if ((whole.empty() && fraction.empty()) || !AllDigits(whole) || !AllDigits(fraction) ||
        (point != std::string_view::npos && fraction.empty()))
        throw std::invalid_argument("not a decimal price: " + std::string(decimal));
    // The digits as hundredths, rounded on the third decimal.
    std::string hundredths = std::string(whole.empty() ? "0" : whole) + std::string(fraction.substr(0, 2));
    hundredths.append(2 - std::min<std::size_t>(fraction.size(), 2), '0');
    // The sign is already off, so rounding the magnitude up is rounding away from zero: "1.995"
    // gives "199", then "200", and returns "2.00".
    if (fraction.size() > 2 && fraction[2] >= '5') Increment(hundredths);
    // Drops leading zeros but keeps three digits: "007.5" is "00750" here and becomes "750", so
    // "7.50". The size is at least three, so the subtraction cannot wrap, and for all zeros it
    // also replaces npos.
    const std::size_t firstDigit = std::min(hundredths.find_first_not_of('0'), hundredths.size() - 3);
    hundredths.erase(0, firstDigit);
    // A value that rounds to zero loses its minus: "-0.004" returns "0.00".
    const bool zero = hundredths.find_first_not_of('0') == std::string::npos;
    return std::string(negative && !zero ? "-" : "") + hundredths.substr(0, hundredths.size() - 2) + "." +
           hundredths.substr(hundredths.size() - 2);
}

std::string PriceText::Symbol(std::string_view priceText, std::string_view decimal) {
    const std::string price = TwoDecimals(decimal);
    std::string rest(priceText);
    // Removes every occurrence, resuming where the last was cut; "$1.99" with "1.99" leaves "$".
    for (auto at = rest.find(price); at != std::string::npos; at = rest.find(price, at)) rest.erase(at, price.size());
    return std::string(TrimSpace(rest));
}

}  // namespace MirelSDK

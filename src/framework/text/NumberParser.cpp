/*
 * Reads integers digit by digit, and floats by rewriting the text into the narrower form
 * std::from_chars accepts before converting it. On both paths the text is trimmed, its sign is
 * taken off and every remaining character must be used, so trailing junk gives nullopt and not a
 * partial value. No state is kept between calls.
 */
#include "framework/text/NumberParser.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "framework/text/AsciiSpace.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Removes one leading sign; true only for '-', so "+5" and "5" look alike to the callers.
bool TakeSign(std::string_view& text) {
    if (text.empty() || (text[0] != '+' && text[0] != '-')) return false;
    const bool negative = text[0] == '-';
    text.remove_prefix(1);
    return negative;
}

// Sign and magnitude of a decimal integer; nullopt when malformed or above `limit`.
std::optional<std::pair<bool, uint64_t>> ParseInteger(std::string_view text, uint64_t limit) {
    text = AsciiSpace::Trim(text);
    const bool negative = TakeSign(text);
    if (text.empty()) return std::nullopt;
    uint64_t magnitude = 0;
    for (const char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        // Cannot wrap: the limits passed in are at most 2^32 - 1 and the check below holds
        // magnitude to them, so ten times it plus nine fits in 64 bits.
        magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
        if (magnitude > limit) return std::nullopt;
    }
    return std::make_pair(negative, magnitude);
}

// Appends digits to `out` and returns the index of the first character not taken. Commas are
// skipped once a digit has been read, whatever their spacing: "1,234" gives "1234".
size_t TakeDigits(std::string_view text, size_t at, std::string& out, bool allowGroups) {
    while (at < text.size()) {
        if (IsDigit(text[at])) {
            out += text[at];
        } else if (!(allowGroups && text[at] == ',' && !out.empty() && IsDigit(out.back()))) {
            break;
        }
        ++at;
    }
    return at;
}

}  // namespace

std::optional<int32_t> NumberParser::ParseInt32(std::string_view text) {
    // One above the int32 maximum, so that "-2147483648" gets through; the next check refuses that
    // magnitude without a minus.
    const auto parsed = ParseInteger(text, uint64_t{1} << 31);
    if (!parsed) return std::nullopt;
    const auto [negative, magnitude] = *parsed;
    if (!negative && magnitude > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude)
                                         : static_cast<int64_t>(magnitude));
}

std::optional<uint32_t> NumberParser::ParseUInt32(std::string_view text) {
    const auto parsed = ParseInteger(text, std::numeric_limits<uint32_t>::max());
    // "-0" is accepted as 0, "-1" is not.
    if (!parsed || (parsed->first && parsed->second != 0)) return std::nullopt;
    return static_cast<uint32_t>(parsed->second);
}

std::optional<float> NumberParser::ParseFloat(std::string_view text) {
    text = AsciiSpace::Trim(text);
    if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<float>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
    // from_chars takes a leading minus but no plus, so only the minus is carried over.
    std::string clean = TakeSign(text) ? "-" : "";
    const size_t signLength = clean.size();
    size_t at = TakeDigits(text, 0, clean, true);
    // Measured against the sign's length, so "-" alone has no digits; ".5" and "5." pass, "."
    // fails.
    const bool integerDigits = clean.size() > signLength;
    bool fractionDigits = false;
    if (at < text.size() && text[at] == '.') {
        clean += '.';
        const size_t before = clean.size();
        at = TakeDigits(text, at + 1, clean, false);
        fractionDigits = clean.size() > before;
    }
    if (!integerDigits && !fractionDigits) return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        clean += 'e';
        std::string_view rest = text.substr(at + 1);
        if (TakeSign(rest)) clean += '-';
        const size_t before = clean.size();
        at = text.size() - rest.size();
        at = TakeDigits(text, at, clean, false);
        if (clean.size() == before) return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;
    float value = 0;
    const auto [end, error] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow fails.
        double wide = 0;
        // The range error does not say which end was passed, so a double decides: "1e-50" is below
        // 1 and gives zero, "1e50" fails. For "1e-400", too small even for a double, the
        // exponent's sign decides.
        const bool wideFits =
            std::from_chars(clean.data(), clean.data() + clean.size(), wide).ec == std::errc();
        const bool tiny = wideFits ? std::fabs(wide) < 1 : clean.find("e-") != std::string::npos;
        if (!tiny) return std::nullopt;
        return clean[0] == '-' ? -0.0f : 0.0f;
    }
    if (error != std::errc() || end != clean.data() + clean.size()) return std::nullopt;
    return value;
}

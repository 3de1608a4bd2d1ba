/*
 * Converts numbers to and from text with the locale-independent standard conversions, swapping in
 * the culture's signs, separators and symbols around them. Parsing first rewrites the text to
 * invariant form in Normalised, then requires from_chars to consume all of it. Failures come back
 * as an empty optional.
 */
#include "devtools/inspector/reflect/CultureNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace reflect {

namespace {

// Returns a view into the caller's text, so it must not outlive that text.
std::string_view Trim(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// The text with the culture's signs and separators in their invariant form, or none when empty.
std::optional<std::string> Normalised(std::string_view text, const Culture& culture, bool isFloat) {
    text = Trim(text);
    std::string plain;
    // At most one leading sign is taken. The positive sign is dropped because from_chars rejects a
    // leading plus.
    if (text.starts_with(culture.negativeSign)) {
        plain = "-";
        text.remove_prefix(culture.negativeSign.size());
    } else if (text.starts_with(culture.positiveSign)) {
        text.remove_prefix(culture.positiveSign.size());
    }
    // Checked after the sign is removed, so a lone sign also counts as empty.
    if (text.empty()) return std::nullopt;
    // Group separators vanish wherever they stand, with no check of group width: where "." groups
    // and "," is the decimal separator, "1.234,5" becomes "1234.5". Characters not recognised are
    // copied for from_chars to judge.
    while (!text.empty()) {
        if (isFloat && text.starts_with(culture.numberDecimalSeparator)) {
            plain += '.';
            text.remove_prefix(culture.numberDecimalSeparator.size());
        } else if (isFloat && !culture.numberGroupSeparator.empty() && text.starts_with(culture.numberGroupSeparator)) {
            text.remove_prefix(culture.numberGroupSeparator.size());
        } else {
            plain += text.front();
            text.remove_prefix(1);
        }
    }
    return plain;
}

template <class T>
std::optional<T> ParseWhole(std::string_view text, const Culture& culture) {
    const auto plain = Normalised(text, culture, false);
    if (!plain) return std::nullopt;
    T value{};
    const char* end = plain->data() + plain->size();
    const auto [stop, error] = std::from_chars(plain->data(), end, value);
    // The error code catches overflow and text without leading digits; the end check rejects
    // leftovers, such as the "x" in "12x".
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// Generic so that a float is written at float precision: 0.1f gives "0.1", not the longer digits
// of its value as a double.
template <class T>
std::string FloatText(T value, const Culture& culture) {
    if (std::isnan(value)) return culture.nanSymbol;
    if (std::isinf(value)) return value > 0 ? culture.positiveInfinitySymbol : culture.negativeInfinitySymbol;
    char buffer[64];
    // The shortest form of a double takes at most 24 characters, so the buffer suffices and the
    // error code is not read.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    if (const auto point = text.find('.'); point != std::string::npos) text.replace(point, 1, culture.numberDecimalSeparator);
    if (text.starts_with('-')) text.replace(0, 1, culture.negativeSign);
    return text;
}

}  // namespace

std::string CultureNumbers::Text(int64_t value, const Culture& culture) {
    // The negation is done unsigned because the magnitude of the smallest int64_t,
    // 9223372036854775808, does not fit the signed type.
    return value < 0 ? culture.negativeSign + std::to_string(-static_cast<uint64_t>(value)) : std::to_string(value);
}

std::string CultureNumbers::Text(uint64_t value, const Culture&) {
    return std::to_string(value);
}

std::string CultureNumbers::Text(double value, const Culture& culture) {
    return FloatText(value, culture);
}

std::string CultureNumbers::Text(float value, const Culture& culture) {
    return FloatText(value, culture);
}

std::optional<int64_t> CultureNumbers::ParseInt64(std::string_view text, const Culture& culture) {
    return ParseWhole<int64_t>(text, culture);
}

std::optional<uint64_t> CultureNumbers::ParseUInt64(std::string_view text, const Culture& culture) {
    const auto plain = Normalised(text, culture, false);
    // from_chars accepts no minus for unsigned types, so negatives are settled here: "-0" reads as
    // zero and other negative texts fail.
    if (plain && plain->starts_with('-')) return *plain == "-0" ? std::optional<uint64_t>(0) : std::nullopt;
    return ParseWhole<uint64_t>(text, culture);
}

std::optional<int32_t> CultureNumbers::ParseInt32(std::string_view text, const Culture& culture) {
    return ParseWhole<int32_t>(text, culture);
}

std::optional<double> CultureNumbers::ParseDouble(std::string_view text, const Culture& culture) {
    const std::string_view trimmed = Trim(text);
    // The symbols are compared whole before Normalised runs, which would otherwise strip or
    // rewrite a sign at their start.
    if (trimmed == culture.nanSymbol) return std::numeric_limits<double>::quiet_NaN();
    if (trimmed == culture.positiveInfinitySymbol) return std::numeric_limits<double>::infinity();
    if (trimmed == culture.negativeInfinitySymbol) return -std::numeric_limits<double>::infinity();
    const auto plain = Normalised(text, culture, true);
    if (!plain) return std::nullopt;
    double value = 0;
    const char* end = plain->data() + plain->size();
    const auto [stop, error] = std::from_chars(plain->data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<float> CultureNumbers::ParseFloat(std::string_view text, const Culture& culture) {
    const auto value = ParseDouble(text, culture);
    // NaN and the infinities pass through, but a finite value beyond float range, such as 1e39,
    // fails. The check precedes the cast because converting an out-of-range double to float is
    // undefined.
    if (!value || (std::isfinite(*value) && std::fabs(*value) > std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(*value);
}

}  // namespace reflect

/*
 * Writes a date-time by walking a pattern from left to right. Format first turns the standard
 * formats into patterns, so "G", "u" and custom formats all end in Custom. Custom hands each run
 * of one pattern letter to Field and copies literals itself; whatever neither can apply ends in a
 * FormatError that quotes the whole pattern. ParseUniversalSortable is the way back for the "u"
 * form and reports failure by an empty result instead of throwing.
 */
#include "framework/text/DateTimeFormat.h"

#include <cstdio>
#include <stdexcept>

#include "framework/text/FormatError.h"

namespace {

[[noreturn]] void Unsupported(std::string_view format) {
    throw FormatError("Input string was not in a correct format: date-time format \"" + std::string(format) +
                      "\"");
}

// Pads but never cuts: 7 at width 2 gives "07", 2026 at width 3 stays "2026".
std::string Padded(long value, size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

size_t RunLength(std::string_view format, size_t at) {
    size_t end = at;
    while (end < format.size() && format[end] == format[at]) ++end;
    return end - at;
}

std::string Fraction(const DateTime& value, size_t digits) {
    long ticks = static_cast<long>(value.Ticks() % TimeSpan::TicksPerSecond);
    // Digits are cut, not rounded, since rounding up could carry into seconds already written.
    // With "fff", 1239999 ticks are divided by 10 four times and give "123"; Padded restores
    // leading zeros, so 0.05 s with "ff" is "05".
    for (size_t i = digits; i < 7; ++i) ticks /= 10;
    return Padded(ticks, digits);
}

int Hour12(int hour) {
    return hour % 12 == 0 ? 12 : hour % 12;
}

std::string Field(const Culture& culture, const DateTime& value, char letter, size_t count,
                  std::string_view format) {
    switch (letter) {
        case 'y':
            // For 2005, "y" gives "5", "yy" gives "05" and "yyyy" gives "2005".
            return count <= 2 ? Padded(value.Year() % 100, count) : Padded(value.Year(), count);
        case 'M':
            if (count <= 2) return Padded(value.Month(), count);
            break;
        case 'd':
            if (count <= 2) return Padded(value.Day(), count);
            break;
        case 'H':
            if (count <= 2) return Padded(value.Hour(), count);
            break;
        case 'h':
            if (count <= 2) return Padded(Hour12(value.Hour()), count);
            break;
        case 'm':
            if (count <= 2) return Padded(value.Minute(), count);
            break;
        case 's':
            if (count <= 2) return Padded(value.Second(), count);
            break;
        case 'f':
            if (count <= 7) return Fraction(value, count);
            break;
        case 't': {
            const std::string& designator = value.Hour() < 12 ? culture.amDesignator : culture.pmDesignator;
            return count == 1 ? designator.substr(0, 1) : designator;
        }
    }
    // Reached when a run is longer than its case handles, such as "MMM" or "ddd"; month and
    // weekday names are not written.
    Unsupported(format);
}

std::string Custom(const Culture& culture, const DateTime& value, std::string_view format) {
    std::string out;
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (std::string_view("yMdHhmsft").find(c) != std::string_view::npos) {
            const size_t count = RunLength(format, i);
            out += Field(culture, value, c, count, format);
            i += count;
        } else if (c == '\'' || c == '"') {
            const size_t close = format.find(c, i + 1);
            if (close == std::string_view::npos) Unsupported(format);
            // Text in quotes is copied as it is, with no escapes inside; an empty pair writes
            // nothing.
            out += format.substr(i + 1, close - i - 1);
            i = close + 1;
        } else if (c == '\\') {
            if (i + 1 >= format.size()) Unsupported(format);
            out += format[i + 1];
            i += 2;
        } else if (c == '%' || c == 'F' || c == 'g' || c == 'K' || c == 'z') {
            Unsupported(format);  // era, offsets and optional fractions are not used
        } else {
            // An unquoted ':' or '/' becomes the culture's separator. Other bytes pass one at a
            // time, which leaves UTF-8 sequences intact.
            out += c == ':' ? culture.timeSeparator : c == '/' ? culture.dateSeparator : std::string(1, c);
            ++i;
        }
    }
    return out;
}

}  // namespace

std::string DateTimeFormat::Format(const Culture& culture, const DateTime& value, std::string_view format) {
    if (format.empty() || format == "G") return Custom(culture, value, culture.GeneralDateTimePattern());
    // The separators are quoted so that no culture can change them.
    if (format == "u") return Custom(culture, value, "yyyy'-'MM'-'dd HH':'mm':'ss'Z'");
    // A lone character is taken as a standard format, so "d" is refused rather than read as the
    // day.
    if (format.size() == 1) Unsupported(format);
    return Custom(culture, value, format);
}

std::optional<DateTime> DateTimeFormat::ParseUniversalSortable(std::string_view text) {
    static constexpr std::string_view kShape = "dddd-dd-dd dd:dd:ddZ";
    if (text.size() != kShape.size()) return std::nullopt;
    for (size_t i = 0; i < kShape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // In the shape, 'd' stands for a digit; every other character must match exactly. After
        // this loop number() can subtract '0' without checks.
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    const auto number = [text](size_t at, size_t width) {
        int value = 0;
        for (size_t i = at; i < at + width; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    try {
        return DateTime(number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2),
                        0, DateTimeKind::Utc);
    } catch (const std::out_of_range&) {
        // The right shape can still hold a wrong date or time, such as 2026-02-30 or second 60;
        // the constructor finds these.
        return std::nullopt;
    }
}

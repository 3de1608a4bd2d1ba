/*
 * Reads and writes dates and durations as text, without exceptions for bad input: a text that does
 * not fit gives an empty optional. Parsing works by cutting: the text is trimmed, split at the
 * separators, and each piece goes through Number, so one bad piece rejects the whole. ParseDate
 * takes its field order, separators and AM/PM designators from the culture, while the duration
 * functions use fixed ':' and '.' marks. Results are in ticks.
 */
#include "devtools/inspector/visualizers/ValueTexts.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <vector>

#include "framework/text/DateTime.h"

namespace DataInspector {

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The length limit comes first: nine digits reach at most 999999999, which fits an int. The whole
// text must be consumed, so "12x" gives none, as does a piece with blanks inside.
std::optional<int> Number(std::string_view text, size_t maxDigits = 9) {
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Adjacent separators yield an empty part, which Number then refuses: "1//2" splits into "1", ""
// and "2". The views point into the caller's text and are valid only as long as it is.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    // An empty separator matches at every position without moving forward, so the loop below would
    // not end.
    if (separator.empty()) return {text};
    for (size_t at = 0;;) {
        const size_t next = text.find(separator, at);
        parts.push_back(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos) return parts;
        at = next + separator.size();
    }
}

// Positions of month, day and year in the culture's short date pattern.
struct DateOrder {
    int month = 0;
    int day = 1;
    int year = 2;
};

// Each field's index is the number of other fields whose letter comes earlier. For "dd/MM/yyyy"
// the letters stand at d 0, M 3 and y 6, which gives day 0, month 1, year 2. A pattern lacking one
// of the letters falls back to month, day, year.
DateOrder OrderOf(const std::string& pattern) {
    const size_t m = pattern.find('M');
    const size_t d = pattern.find('d');
    const size_t y = pattern.find('y');
    if (m == std::string::npos || d == std::string::npos || y == std::string::npos) return {};
    const auto rank = [&](size_t at) { return static_cast<int>((at > m) + (at > d) + (at > y)); };
    return {rank(m), rank(d), rank(y)};
}

std::optional<int64_t> TimeOfDay(std::string_view text, const Culture& culture) {
    int offsetHours = 0;
    bool twelveHour = false;
    for (const auto& [designator, offset] : {std::pair{culture.amDesignator, 0}, std::pair{culture.pmDesignator, 12}}) {
        // Every text ends with an empty designator, so without the first test a culture that has
        // none would have its times read on the twelve-hour clock and 13:00 refused.
        if (!designator.empty() && text.ends_with(designator)) {
            text = Trim(text.substr(0, text.size() - designator.size()));
            offsetHours = offset;
            twelveHour = true;
        }
    }
    const auto parts = Split(text, culture.timeSeparator);
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    auto hour = Number(parts[0], 2);
    const auto minute = Number(parts[1], 2);
    const auto second = parts.size() == 3 ? Number(parts[2], 2) : std::optional<int>(0);
    if (!hour || !minute || !second || *minute > 59 || *second > 59) return std::nullopt;
    if (twelveHour) {
        if (*hour < 1 || *hour > 12) return std::nullopt;
        // The remainder turns 12 into 0 before the offset is added: 12:30 AM becomes 0:30, 12:30
        // PM stays 12:30 and 1:05 PM becomes 13:05.
        hour = *hour % 12 + offsetHours;
    }
    if (*hour > 23) return std::nullopt;
    return *hour * TimeSpan::TicksPerHour + *minute * TimeSpan::TicksPerMinute + *second * TimeSpan::TicksPerSecond;
}

}  // namespace

std::optional<int64_t> ValueTexts::ParseDate(std::string_view text, const Culture& culture) {
    text = Trim(text);
    // The first blank ends the date; a later one, as in "1/2/2024 3:05 PM", stays with the time of
    // day.
    const size_t space = text.find(' ');
    const auto parts = Split(text.substr(0, space), culture.dateSeparator);
    if (parts.size() != 3) return std::nullopt;
    const DateOrder order = OrderOf(culture.shortDatePattern);
    const auto month = Number(parts[order.month], 2);
    const auto day = Number(parts[order.day], 2);
    // The year is taken as written, with no century added: "24" is the year 24.
    const auto year = Number(parts[order.year], 4);
    if (!month || !day || !year) return std::nullopt;
    int64_t time = 0;
    if (space != std::string_view::npos) {
        const auto parsed = TimeOfDay(Trim(text.substr(space)), culture);
        if (!parsed) return std::nullopt;
        time = *parsed;
    }
    try {
        // Month and day are not checked against the calendar above; an out_of_range from this
        // constructor is what turns such a date into none.
        return DateTime(*year, *month, *day, 0, 0, 0, 0, DateTimeKind::Utc).Ticks() + time;
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

std::string ValueTexts::TimeSpanConstant(TimeSpan span) {
    const int64_t ticks = span.Ticks();
    // Negation is done unsigned because the smallest int64 has no positive counterpart.
    const uint64_t magnitude = ticks < 0 ? -static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    const uint64_t days = magnitude / TimeSpan::TicksPerDay;
    // Each unit is reduced by the next larger one, so minus 36 hours is written as "-1.12:00:00".
    const uint64_t hours = magnitude / TimeSpan::TicksPerHour % 24;
    const uint64_t minutes = magnitude / TimeSpan::TicksPerMinute % 60;
    const uint64_t seconds = magnitude / TimeSpan::TicksPerSecond % 60;
    const uint64_t fraction = magnitude % TimeSpan::TicksPerSecond;
    char buffer[64];
    std::string text = ticks < 0 ? "-" : "";
    if (days != 0) text += std::to_string(days) + ".";
    std::snprintf(buffer, sizeof buffer, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(hours),
                  static_cast<unsigned long long>(minutes), static_cast<unsigned long long>(seconds));
    text += buffer;
    if (fraction != 0) {
        // Zero-padded to seven places, so that 5 ticks read ".0000005" and not ".5".
        std::snprintf(buffer, sizeof buffer, ".%07llu", static_cast<unsigned long long>(fraction));
        text += buffer;
    }
    return text;
}

std::optional<TimeSpan> ValueTexts::ParseTimeSpan(std::string_view text) {
    text = Trim(text);
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    int64_t days = 0;
    const size_t colon = text.find(':');
    const size_t point = text.find('.');
    // A point ahead of the first colon ends the days; a later one starts the fraction. In
    // "1.02:03:04.5" the first point gives 1 day and leaves "02:03:04.5".
    if (point != std::string_view::npos && point < colon) {
        const auto parsed = Number(text.substr(0, point), 8);
        if (!parsed) return std::nullopt;
        days = *parsed;
        text.remove_prefix(point + 1);
    }
    int64_t fraction = 0;
    if (const size_t dot = text.find('.'); dot != std::string_view::npos) {
        std::string digits(text.substr(dot + 1));
        if (digits.empty() || digits.size() > 7 || !Number(digits, 7)) return std::nullopt;
        // Padding on the right keeps the place value: ".5" becomes 5000000 ticks and ".05" becomes
        // 500000.
        digits.resize(7, '0');
        fraction = *Number(digits, 7);
        text = text.substr(0, dot);
    }
    const auto parts = Split(text, ":");
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    const auto hours = Number(parts[0], 2);
    const auto minutes = Number(parts[1], 2);
    const auto seconds = parts.size() == 3 ? Number(parts[2], 2) : std::optional<int>(0);
    if (!hours || !minutes || !seconds || *hours > 23 || *minutes > 59 || *seconds > 59) return std::nullopt;
    // A fraction belongs to seconds, so "1:30.5" is refused.
    if (parts.size() == 2 && fraction != 0) return std::nullopt;
    const int64_t timeOfDay = *hours * TimeSpan::TicksPerHour + *minutes * TimeSpan::TicksPerMinute +
                              *seconds * TimeSpan::TicksPerSecond + fraction;
    // Past the duration's range.
    if (days > (std::numeric_limits<int64_t>::max() - timeOfDay) / TimeSpan::TicksPerDay) return std::nullopt;
    const int64_t ticks = days * TimeSpan::TicksPerDay + timeOfDay;
    // The sign covers days and time of day together: "-1.12:00:00" is minus 36 hours, not minus
    // one day plus twelve hours.
    return TimeSpan(negative ? -ticks : ticks);
}

}  // namespace DataInspector

/*
 * Converts between calendar fields, clock readings and ticks counted from 0001-01-01. Calendar
 * parts are read straight from the stored ticks, in the value's own kind. Comparisons, differences
 * and conversions to the clock go through UtcTicks, which shifts local values by the zone rules.
 * Tick results that become new values here pass CheckedTicks first, so one outside the range
 * throws instead of being stored.
 */
#include "framework/text/DateTime.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/engine/Clock.h"

namespace {

constexpr int64_t kTicksPerDay = TimeSpan::TicksPerDay;
// 621355968000000000 / 864000000000 = 719162 days; std::chrono counts days from 1970, the ticks
// from year 1.
constexpr int64_t kDaysTo1970 = DateTime::UnixEpochTicks / kTicksPerDay;

[[noreturn]] void ThrowUnrepresentable() {
    throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
}

int64_t CheckedTicks(int64_t ticks) {
    if (ticks < 0 || ticks > DateTime::MaxTicks) ThrowUnrepresentable();
    return ticks;
}

// Stored ticks are not negative, so the division simply drops the time of day.
std::chrono::year_month_day CivilFromTicks(int64_t ticks) {
    return std::chrono::year_month_day(
        std::chrono::sys_days(std::chrono::days(ticks / kTicksPerDay - kDaysTo1970)));
}

int64_t OffsetTicksAt(std::chrono::system_clock::time_point utc) {
    return std::chrono::duration_cast<std::chrono::seconds>(engine::Clock::ZoneOffsetAt(utc)).count() *
           TimeSpan::TicksPerSecond;
}

std::chrono::system_clock::time_point TimePointOfUtcTicks(int64_t utcTicks) {
    using std::chrono::system_clock;
    constexpr int64_t nsPerTick = 100;
    constexpr int64_t limit = std::numeric_limits<int64_t>::max() / nsPerTick;
    // Clamping to about 292 years either side of 1970 keeps the multiplication by 100 below from
    // overflowing int64_t; year 1 would otherwise do so.
    const int64_t sinceEpoch = std::clamp(utcTicks - DateTime::UnixEpochTicks, -limit, limit);
    return system_clock::time_point(
        std::chrono::duration_cast<system_clock::duration>(std::chrono::nanoseconds(sinceEpoch * nsPerTick)));
}

int64_t TicksOfTimePoint(std::chrono::system_clock::time_point utc) {
    return DateTime::UnixEpochTicks +
           std::chrono::duration_cast<std::chrono::nanoseconds>(utc.time_since_epoch()).count() / 100;
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : _kind(kind) {
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // date.ok() knows month lengths and leap years: 2026-02-29 is refused, 2028-02-29 accepted.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || !date.ok())
        throw std::out_of_range("Year, Month, and Day parameters describe an un-representable DateTime.");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw std::out_of_range("Hour, Minute, and Second parameters describe an un-representable DateTime.");
    if (millisecond < 0 || millisecond > 999)
        throw std::out_of_range("Millisecond must be between 0 and 999: " + std::to_string(millisecond));
    // 1970-01-02 is day 1 for std::chrono and becomes 1 + 719162 = 719163 here.
    const int64_t days = std::chrono::sys_days(date).time_since_epoch().count() + kDaysTo1970;
    _ticks = days * kTicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
             second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::FromTicks(int64_t ticks, DateTimeKind kind) {
    return DateTime(CheckedTicks(ticks), kind);
}

DateTime DateTime::FromTimePoint(std::chrono::system_clock::time_point utc) {
    return FromTicks(TicksOfTimePoint(utc), DateTimeKind::Utc);
}

DateTime DateTime::UtcNow() {
    return FromTimePoint(engine::Clock::UtcNow());
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

int DateTime::Year() const {
    return static_cast<int>(CivilFromTicks(_ticks).year());
}
int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CivilFromTicks(_ticks).month()));
}
int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CivilFromTicks(_ticks).day()));
}

int64_t DateTime::UtcTicks() const {
    if (_kind == DateTimeKind::Utc) return _ticks;
    // The wall-clock ticks are first read as if they were UTC, then converted; the difference is
    // the zone shift, -2 h for a zone at UTC+2. Adding only that shift to _ticks keeps the fine
    // digits that the clock's resolution may drop. The result is not range-checked, so callers
    // that store it must do that.
    const auto utc = engine::Clock::LocalToUtc(TimePointOfUtcTicks(_ticks));
    return _ticks + (TicksOfTimePoint(utc) - TicksOfTimePoint(TimePointOfUtcTicks(_ticks)));
}

DateTime DateTime::ToUniversalTime() const {
    return FromTicks(UtcTicks(), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    // The offset is the one valid at this instant, not today's, so summer and winter dates shift
    // differently.
    return DateTime(CheckedTicks(_ticks + OffsetTicksAt(ToTimePoint())), DateTimeKind::Local);
}

std::chrono::system_clock::time_point DateTime::ToTimePoint() const {
    return TimePointOfUtcTicks(UtcTicks());
}

DateTime DateTime::Add(TimeSpan span) const {
    int64_t ticks = 0;
    // Signed overflow is undefined, so it is caught before the range check. The kind stays: a
    // local value moves on the wall clock, and 12:00 plus one day is 12:00 even across a
    // daylight-saving change, though subtracting the two values then gives 23 or 25 hours.
    if (__builtin_add_overflow(_ticks, span.Ticks(), &ticks)) ThrowUnrepresentable();
    return DateTime(CheckedTicks(ticks), _kind);
}

TimeSpan DateTime::operator-(const DateTime& other) const {
    return TimeSpan(UtcTicks() - other.UtcTicks());
}

std::strong_ordering DateTime::operator<=>(const DateTime& other) const {
    return UtcTicks() <=> other.UtcTicks();
}

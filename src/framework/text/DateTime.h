#pragma once

#include <chrono>
#include <compare>
#include <cstdint>

#include "framework/text/TimeSpan.h"

enum class DateTimeKind { Utc, Local };

// A calendar date and time from 0001-01-01 to 9999-12-31 in ticks of 100 ns, marked as UTC or as the
// device's local wall-clock time. Local values convert through the zone rules of engine::Clock.
// Construction and arithmetic outside that range throw std::out_of_range.
class DateTime {
public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Month 1-12, day 1 to the month's length, hour 0-23, minute and second 0-59, millisecond 0-999.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Local);
    static DateTime FromTicks(int64_t ticks, DateTimeKind kind);

    // engine::Clock's now, as UTC or converted to local time with the zone's current offset.
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime UnixEpoch() { return FromTicks(UnixEpochTicks, DateTimeKind::Utc); }
    static DateTime FromTimePoint(std::chrono::system_clock::time_point utc);

    int64_t Ticks() const { return _ticks; }
    DateTimeKind Kind() const { return _kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(_ticks / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(_ticks / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMillisecond % 1000); }
    // Midnight of the same calendar day, same kind.
    DateTime Date() const { return DateTime(_ticks - _ticks % TimeSpan::TicksPerDay, _kind); }
    TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }

    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    // The UTC instant as a clock value (clamped to the clock's range, about 1678 to 2262).
    std::chrono::system_clock::time_point ToTimePoint() const;

    DateTime Add(TimeSpan span) const;
    DateTime AddDays(int64_t days) const { return Add(TimeSpan::FromDays(days)); }
    // Fractions are rounded to the nearest millisecond.
    DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSecondsRounded(seconds)); }
    DateTime AddMilliseconds(double milliseconds) const {
        return Add(TimeSpan::FromMillisecondsRounded(milliseconds));
    }
    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }

    // Differences and comparisons are between instants: a local value is taken as UTC first.
    TimeSpan operator-(const DateTime& other) const;
    std::strong_ordering operator<=>(const DateTime& other) const;
    bool operator==(const DateTime& other) const { return (*this <=> other) == 0; }

private:
    constexpr DateTime(int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {}
    int64_t UtcTicks() const;

    int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Utc;
};

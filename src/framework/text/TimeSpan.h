/*
 * Holds a duration as one signed 64-bit tick count, from which the components and totals are
 * computed on demand. The integer factories go through Scaled and the fractional ones through
 * Rounded, both of which check the range, while FromTicks and the constructor take the count as it
 * is. Values are immutable apart from assignment, so operators return new spans.
 */
#pragma once

#include <compare>
#include <cstdint>

// A signed duration in ticks of 100 ns. The components (Days … Milliseconds) carry the sign of the span.
class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 1'000 * TicksPerMillisecond;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    // Explicit, so a bare integer in some other unit does not silently turn into ticks.
    constexpr explicit TimeSpan(int64_t ticks) : _ticks(ticks) {}

    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    // Whole seconds, milliseconds, …: exact. Throws std::overflow_error beyond the tick range.
    static TimeSpan FromDays(int64_t days) { return Scaled(days, TicksPerDay); }
    static TimeSpan FromHours(int64_t hours) { return Scaled(hours, TicksPerHour); }
    static TimeSpan FromMinutes(int64_t minutes) { return Scaled(minutes, TicksPerMinute); }
    static TimeSpan FromSeconds(int64_t seconds) { return Scaled(seconds, TicksPerSecond); }
    static TimeSpan FromMilliseconds(int64_t milliseconds) {
        return Scaled(milliseconds, TicksPerMillisecond);
    }
    // Fractional values are rounded to the nearest millisecond (halves away from zero).
    static TimeSpan FromSecondsRounded(double seconds);
    static TimeSpan FromMillisecondsRounded(double milliseconds);

    constexpr int64_t Ticks() const { return _ticks; }
    // Division truncates toward zero and % keeps the sign of the dividend: -90 s gives Minutes()
    // -1 and Seconds() -30. The int casts fit, since the tick range spans under 11 million days.
    constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(_ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(_ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(_ticks / TicksPerMillisecond % 1000); }
    // The whole span in one unit, with its fraction: 90 s has TotalMinutes() 1.5 but Minutes() 1.
    // A double holds tick counts exactly only up to 2^53, so very long spans may lose their last
    // ticks.
    constexpr double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }

    constexpr TimeSpan operator-() const { return TimeSpan(-_ticks); }
    TimeSpan operator+(TimeSpan other) const;
    // Goes through operator+ and so shares its overflow check.
    TimeSpan operator-(TimeSpan other) const { return *this + -other; }
    // Orders by ticks; defaulting it also supplies ==.
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    static TimeSpan Scaled(int64_t value, int64_t ticksPerUnit);
    static TimeSpan Rounded(double value, int64_t ticksPerUnit);

    int64_t _ticks = 0;
};

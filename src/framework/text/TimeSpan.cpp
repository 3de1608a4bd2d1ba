/*
 * Does the checked arithmetic behind TimeSpan's factories and addition, throwing
 * std::overflow_error where a result would leave the tick range.
 */
#include "framework/text/TimeSpan.h"

#include <cmath>
#include <stdexcept>

namespace {

[[noreturn]] void ThrowTooLong() {
    throw std::overflow_error("TimeSpan overflowed because the duration is too long.");
}

}  // namespace

TimeSpan TimeSpan::Scaled(int64_t value, int64_t ticksPerUnit) {
    int64_t ticks = 0;
    if (__builtin_mul_overflow(value, ticksPerUnit, &ticks)) ThrowTooLong();
    return TimeSpan(ticks);
}

TimeSpan TimeSpan::Rounded(double value, int64_t ticksPerUnit) {
    // The factor is milliseconds per unit, 1000 for seconds. std::round takes 1.5 ms to 2 and -1.5
    // ms to -2.
    const double milliseconds = std::round(value * (static_cast<double>(ticksPerUnit) / TicksPerMillisecond));
    constexpr double limit = 9.2233720368547e14;  // int64 ticks / TicksPerMillisecond
    // NaN needs its own test because it compares false with the limit, and casting it to int64_t
    // would be undefined.
    if (std::isnan(milliseconds) || std::fabs(milliseconds) > limit) ThrowTooLong();
    return TimeSpan(static_cast<int64_t>(milliseconds) * TicksPerMillisecond);
}

TimeSpan TimeSpan::FromSecondsRounded(double seconds) {
    return Rounded(seconds, TicksPerSecond);
}

TimeSpan TimeSpan::FromMillisecondsRounded(double milliseconds) {
    return Rounded(milliseconds, TicksPerMillisecond);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    int64_t ticks = 0;
    if (__builtin_add_overflow(_ticks, other._ticks, &ticks)) ThrowTooLong();
    return TimeSpan(ticks);
}

/*
 * Supplies the current instant, real or fixed, and converts between UTC and local readings with
 * the C library's zone functions. One mutex guards both the fixed instant and the process's zone
 * settings. It is not recursive, so methods built on other methods call them without holding it.
 */
#include "platform/engine/Clock.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace engine {
namespace {

struct ClockState {
    std::mutex mutex;
    std::optional<Clock::TimePoint> fixed;
    bool zoneChanged = false;
    // Empty when TZ was not set at all, so that restoring unsets it again.
    std::optional<std::string> originalZone;
};

ClockState& State() {
    static ClockState state;
    return state;
}

std::time_t ToSeconds(Clock::TimePoint instant) {
    // Floor rather than truncation keeps instants before 1970 right: -0.5 s becomes -1, not 0.
    return std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(instant));
}

// Call with the state's mutex held.
void ApplyZone(const std::optional<std::string>& zone) {
    if (zone) {
        setenv("TZ", zone->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

}  // namespace

Clock::TimePoint Clock::UtcNow() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    return state.fixed ? *state.fixed : std::chrono::system_clock::now();
}

Clock::TimePoint Clock::LocalNow() {
    return ToLocal(UtcNow());
}

std::chrono::seconds Clock::ZoneOffsetAt(TimePoint utc) {
    const std::time_t seconds = ToSeconds(utc);
    std::tm local = LocalCalendar(utc);
    // Reading the local fields as if they were UTC makes the difference the offset: 12:00 UTC
    // shown as 13:00 gives 3600 s.
    return std::chrono::seconds(timegm(&local) - seconds);
}

Clock::TimePoint Clock::ToLocal(TimePoint utc) {
    return utc + ZoneOffsetAt(utc);
}

Clock::TimePoint Clock::LocalToUtc(TimePoint local) {
    const std::time_t wallSeconds = ToSeconds(local);
    // Calendar fields hold whole seconds, so the fraction is set aside and added back at the end.
    const auto fraction = local - std::chrono::system_clock::from_time_t(wallSeconds);
    std::tm fields{};
    gmtime_r(&wallSeconds, &fields);
    // A negative flag leaves it to mktime to decide whether daylight saving applies.
    fields.tm_isdst = -1;
    std::time_t utcSeconds;
    {
        std::lock_guard lock(State().mutex);
        utcSeconds = mktime(&fields);
    }
    return std::chrono::system_clock::from_time_t(utcSeconds) + fraction;
}

std::tm Clock::LocalCalendar(TimePoint utc) {
    const std::time_t seconds = ToSeconds(utc);
    std::tm local{};
    std::lock_guard lock(State().mutex);
    localtime_r(&seconds, &local);
    return local;
}

void Clock::SetFixed(TimePoint utc) {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.fixed = utc;
}

void Clock::Advance(Duration by) {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.fixed = (state.fixed ? *state.fixed : std::chrono::system_clock::now()) + by;
}

void Clock::SetTimeZone(const std::string& tz) {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    // Only the first change saves TZ; a second one would otherwise record the zone set by the
    // first.
    if (!state.zoneChanged) {
        const char* original = std::getenv("TZ");
        state.originalZone = original != nullptr ? std::optional<std::string>(original) : std::nullopt;
        state.zoneChanged = true;
    }
    ApplyZone(tz);
}

std::string Clock::ZoneStandardName() {
    std::lock_guard lock(State().mutex);
    tzset();
    return tzname[0] != nullptr ? std::string(tzname[0]) : std::string();
}

void Clock::UseSystem() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.fixed.reset();
    if (state.zoneChanged) {
        ApplyZone(state.originalZone);
        state.zoneChanged = false;
    }
}

}  // namespace engine

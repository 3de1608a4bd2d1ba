#pragma once

#include <chrono>
#include <ctime>
#include <string>

namespace engine {

// Wall-clock time, separate from frame time, and injectable: tests fix the instant and the zone.
// Local times are given as time_points shifted by the zone offset (the local wall-clock reading as if it
// were UTC), so their calendar fields come from gmtime_r / timegm. Thread-safe.
// The time zone is the process's TZ: SetTimeZone changes it for the whole process (guarded by a lock,
// tzset called); UseSystem puts back the TZ the process started with.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Duration = std::chrono::system_clock::duration;

    static TimePoint UtcNow();
    // UtcNow() + ZoneOffsetAt(UtcNow()).
    static TimePoint LocalNow();
    // Offset of local time from UTC at the instant `utc` (daylight saving included).
    static std::chrono::seconds ZoneOffsetAt(TimePoint utc);
    static TimePoint ToLocal(TimePoint utc);
    // The UTC instant of a local wall-clock reading (readings in a skipped or repeated hour resolve as
    // mktime resolves them).
    static TimePoint LocalToUtc(TimePoint local);
    // Broken-down local time of `utc`, from localtime_r.
    static std::tm LocalCalendar(TimePoint utc);

    // Stops the clock at `utc`.
    static void SetFixed(TimePoint utc);
    // Moves a fixed clock on; a system clock becomes fixed at now + `by`.
    static void Advance(Duration by);
    // A TZ rule such as "Europe/Berlin", "UTC" or "CET-1CEST,M3.5.0,M10.5.0/3".
    static void SetTimeZone(const std::string& tz);
    // The current zone's standard-time abbreviation ("CET", "UTC"); "" when the zone gives none.
    static std::string ZoneStandardName();
    // Back to the system clock and the process's original time zone.
    static void UseSystem();
};

}  // namespace engine

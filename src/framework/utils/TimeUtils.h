#pragma once

#include <cstdint>
#include <string>

#include "framework/text/DateTime.h"

// Unix time stamps and their local date texts.
class TimeUtils {
public:
    // Local now minus the local epoch (see LocalEpoch), in whole milliseconds; differs from Unix time by
    // the change of the zone's offset since 1970 (daylight saving time). Stored values compare with it.
    static uint64_t GetTimeStampMilliseconds();
    static uint64_t GetTimeStamp() { return GetTimeStampMilliseconds() / 1000; }
    // The UTC epoch plus `timeStamp` milliseconds (UTC).
    static DateTime GetDateTime(int64_t timeStamp);
    // In local time, "yyyy-MM-dd  HH:mm:ss".
    static std::string GetDateTimeString(const DateTime& dateTime);
    static std::string GetDateByTimeStamp(int64_t timeStamp) {
        return GetDateTimeString(GetDateTime(timeStamp));
    }

    // 1970-01-01 00:00:00 read as UTC and shifted by the zone's offset on that date (a local value).
    static DateTime LocalEpoch();
    // The true local time of the instant `unixMilliseconds` after the UTC epoch, with the zone's offset at
    // that instant: the value countdowns compare with DateTime::Now().
    static DateTime UnixTimeToLocalTime(uint64_t unixMilliseconds);
};

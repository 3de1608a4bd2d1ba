#pragma once

#include <cstdint>
#include <string>

// Duration and date texts of a number of seconds.
class TimeSpanExtensions {
public:
    // "HH:MM:SS" of total hours, minutes, seconds (two digits at least); 0 when `sec` is not positive.
    static std::string GetTimeStringByHourMinSec(int64_t sec);
    // "dD:HH:MM:SS"; 0 when `sec` is not positive.
    static std::string GetTimeStringBy_DHMS(int64_t sec);
    // "y/M/d HH:mm:ss" of the UTC epoch plus `sec` seconds, in UTC.
    static std::string GetDateTimeString(int64_t sec);
};

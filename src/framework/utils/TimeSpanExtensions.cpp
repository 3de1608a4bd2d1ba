/*
 * Splits a number of seconds into units by integer division and formats them in the current
 * culture. Durations are raised to 0 first; GetDateTimeString takes the number as it is and lets
 * Utils::ParseTime make the date.
 */
#include "framework/utils/TimeSpanExtensions.h"

#include <algorithm>

#include "framework/text/DotNetFormat.h"
#include "framework/utils/Utils.h"

std::string TimeSpanExtensions::GetTimeStringByHourMinSec(int64_t sec) {
    sec = std::max<int64_t>(sec, 0);
    // The hours are not cut at a day: 90061 gives "25:01:01".
    return DotNetFormat::Format(Culture::Current(), "{0:D2}:{1:D2}:{2:D2}", sec / 3600, sec / 60 % 60,
                                sec % 60);
}

std::string TimeSpanExtensions::GetTimeStringBy_DHMS(int64_t sec) {
    sec = std::max<int64_t>(sec, 0);
    // Here whole days are split off first: 90061 gives "1D:01:01:01".
    return DotNetFormat::Format(Culture::Current(), "{0}D:{1:D2}:{2:D2}:{3:D2}", sec / 86400, sec / 3600 % 24,
                                sec / 60 % 60, sec % 60);
}

std::string TimeSpanExtensions::GetDateTimeString(int64_t sec) {
    const DateTime t = MirelSDK::Utils::ParseTime(sec);
    return DotNetFormat::Format(Culture::Current(), "{0}/{1}/{2} {3:D2}:{4:D2}:{5:D2}", t.Year(), t.Month(),
                                t.Day(), t.Hour(), t.Minute(), t.Second());
}

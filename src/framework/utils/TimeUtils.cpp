/*
 * Converts Unix milliseconds to dates and texts; the current time stamp comes from
 * Utils::GetTimeStamp, which itself calls back to LocalEpoch here.
 */
#include "framework/utils/TimeUtils.h"

#include "framework/text/DotNetFormat.h"
#include "framework/utils/Utils.h"

uint64_t TimeUtils::GetTimeStampMilliseconds() {
    return static_cast<uint64_t>(MirelSDK::Utils::GetTimeStamp());
}

DateTime TimeUtils::GetDateTime(int64_t timeStamp) {
    return DateTime::UnixEpoch().Add(TimeSpan::FromMilliseconds(timeStamp));
}

std::string TimeUtils::GetDateTimeString(const DateTime& dateTime) {
    return DotNetFormat::FormatDateTime(Culture::Current(), dateTime.ToLocalTime(), "yyyy-MM-dd  HH:mm:ss");
}

DateTime TimeUtils::LocalEpoch() {
    return DateTime::UnixEpoch().ToLocalTime();
}

DateTime TimeUtils::UnixTimeToLocalTime(uint64_t unixMilliseconds) {
    // Shifts after adding, so the zone's offset is that of the instant and not of 1970.
    return GetDateTime(static_cast<int64_t>(unixMilliseconds)).ToLocalTime();
}

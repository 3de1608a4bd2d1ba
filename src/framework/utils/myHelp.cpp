/*
 * Converts between texts and numbers, times or vectors without keeping any state. Parsing goes
 * through NumberParser and falls back to zero, while formatting goes through DotNetFormat with the
 * current culture; both time span texts share one hour count.
 */
#include "framework/utils/myHelp.h"

#include <stdexcept>

#include "framework/text/DotNetFormat.h"
#include "framework/text/NumberParser.h"
#include "framework/text/StringSplit.h"
#include "framework/utils/TimeUtils.h"

namespace {

// Folds the days into the hours, so 1 day 2 hours gives 26 and the texts never drop a day.
int64_t TotalWholeHours(const TimeSpan& ts) {
    return int64_t{ts.Days()} * 24 + ts.Hours();
}

}  // namespace

int32_t myHelp::StrToInt(std::string_view str) {
    // The zero fallback makes an unreadable text look the same as a real "0" to the caller.
    return NumberParser::ParseInt32(str).value_or(0);
}

uint32_t myHelp::StrToUint(std::string_view str) {
    return NumberParser::ParseUInt32(str).value_or(0);
}

float myHelp::StrToFloat(std::string_view str) {
    return NumberParser::ParseFloat(str).value_or(0.0f);
}

std::string myHelp::VectorToStr(const glm::vec3& v) {
    return DotNetFormat::Format(Culture::Current(), "{0},{1},{2}", v.x, v.y, v.z);
}

std::string myHelp::SplitString(std::string_view x, std::string_view, int z) {
    const auto pieces = StringSplit::Split(x, '_');
    // For "a_b_c" the valid range is 0 to 2; -1 and 3 both throw.
    if (z < 0 || static_cast<size_t>(z) >= pieces.size())
        throw std::out_of_range("Index was outside the bounds of the array.");
    return std::string(pieces[static_cast<size_t>(z)]);
}

DateTime myHelp::UnixTimeToDateTime(uint64_t unixTimeStamp) {
    return TimeUtils::LocalEpoch().Add(TimeSpan::FromMilliseconds(static_cast<int64_t>(unixTimeStamp)));
}

std::string myHelp::TimeSpanToString(const TimeSpan& ts) {
    const int64_t hours = TotalWholeHours(ts);
    const int minutes = ts.Minutes();
    // With zero hours only the minutes can show the sign: minus 5 minutes gives hours 0 and
    // minutes -5.
    if (hours < 0 || (hours == 0 && minutes < 0)) return "";
    return DotNetFormat::Format(Culture::Current(), "{0:00}:{1:00}", hours, minutes);
}

std::string myHelp::TimeSpanToString1(const TimeSpan& ts) {
    return DotNetFormat::Format(Culture::Current(), "{0:00}:{1:00}:{2:00}", TotalWholeHours(ts), ts.Minutes(),
                                ts.Seconds());
}

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/text/Culture.h"
#include "framework/text/TimeSpan.h"

namespace DataInspector {

// The texts of dates and durations as the value editors write and read them.
class ValueTexts {
public:
    // The ticks of a date written in the culture's short date order ("MM/dd/yyyy" and the like), with an
    // optional time of day (hours and minutes, optional seconds, optional AM/PM designator).
    static std::optional<int64_t> ParseDate(std::string_view text, const Culture& culture);
    // The constant format: [-][d.]hh:mm:ss[.fffffff].
    static std::string TimeSpanConstant(TimeSpan span);
    // [-][d.]h:m[:s[.f]] (up to seven fraction digits); also the constant format.
    static std::optional<TimeSpan> ParseTimeSpan(std::string_view text);
};

}  // namespace DataInspector

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/text/Culture.h"
#include "framework/text/DateTime.h"

// Date-time texts for DotNetFormat: "G" (and the empty format) in the culture's general form, "u"
// (universal sortable, the value written as it is with a "Z"), and custom patterns. Throws FormatError
// for a format it cannot apply.
class DateTimeFormat {
public:
    static std::string Format(const Culture& culture, const DateTime& value, std::string_view format);
    // A text of the "u" form ("2026-12-28 09:30:00Z") read back as a UTC value; nothing for any other
    // text or a date that does not exist.
    static std::optional<DateTime> ParseUniversalSortable(std::string_view text);
};

/*
 * Shows a date as editable text and, beneath it, as a Unix time stamp with editable ticks and
 * kind. InspectSelf and InspectChildren each copy the date out of the box, compare what the
 * widgets return with that copy, and replace the value with a new box only on a difference.
 */
#include "devtools/inspector/visualizers/DateTimeVisualizer.h"

#include <stdexcept>

#include "devtools/inspector/GUITools.h"
#include "devtools/inspector/reflect/CultureNumbers.h"
#include "devtools/inspector/reflect/TypeOf.h"
#include "devtools/inspector/visualizers/ValueTexts.h"
#include "framework/text/DotNetFormat.h"

namespace DataInspector {

using reflect::Box;
using reflect::TypeOf;
using reflect::Value;

const DateTime DateTimeVisualizer::CTIME_BEGIN = DateTime::FromTicks(DateTime::UnixEpochTicks, DateTimeKind::Utc);

namespace {

// The reference points into the value's box, so callers copy the date before they replace the
// value. The value must not be absent, since PointerAs then gives null.
const DateTime& Read(const Value& value) {
    return value.As<DateTime>(TypeOf<DateTime>());
}

}  // namespace

std::string DateTimeVisualizer::ToUnixTimestampString(const DateTime& date) {
    const DateTime utc = date.ToUniversalTime();
    // Tested before the unsigned cast below, which could not hold a negative count. Division drops
    // the fraction: 90.7 seconds after the start gives "90".
    if (utc < CTIME_BEGIN) return "[Bad date: Under 1970 UTC]";
    const auto seconds = static_cast<uint32_t>((utc - CTIME_BEGIN).Ticks() / TimeSpan::TicksPerSecond);
    return reflect::CultureNumbers::Text(static_cast<uint64_t>(seconds), Culture::Invariant());
}

std::optional<std::string> DateTimeVisualizer::GetLabelPostfix(Inspector&, const Value& value, const reflect::TypeInfo*) {
    if (!value) return std::nullopt;
    return " " + TypeOf<DateTimeKind>().EnumText(static_cast<int64_t>(Read(value).Kind()));
}

bool DateTimeVisualizer::InspectSelf(Inspector&, const std::string&, Value& value, const reflect::TypeInfo*) {
    if (!value) return false;
    const DateTime date = Read(value);
    const std::string text = DotNetFormat::FormatDateTime(Culture::Current(), date, "G");
    const std::string typed = GUITools::TextField(text);
    // The "G" form has no fractions of a second, so parsing untouched text again would strip them
    // from the date. Comparing the texts first avoids that.
    if (typed == text) return false;
    const auto ticks = ValueTexts::ParseDate(typed, Culture::Current());
    // Text that does not parse passes the old value on, which leaves the date as it was.
    return ApplyValueIfNotEqual(value, ticks ? Box(DateTime::FromTicks(*ticks, date.Kind())) : value);
}

bool DateTimeVisualizer::InspectChildren(Inspector&, const std::string&, Value& value, const reflect::TypeInfo*) {
    const DateTime date = Read(value);
    GUITools::LabelField("Unix Time Stamp", ToUnixTimestampString(date));
    const int64_t ticks = GUITools::LongField("Ticks", date.Ticks());
    const Value kind = GUITools::EnumPopup("Kind", Box(date.Kind()));
    const DateTimeKind newKind = kind.As<DateTimeKind>(TypeOf<DateTimeKind>());
    if (ticks == date.Ticks() && newKind == date.Kind()) return false;
    try {
        // A new kind keeps the ticks, so 12:00 stays 12:00 with no time zone conversion. If
        // FromTicks throws out_of_range, the assignment never happens and the old date remains.
        value = Box(DateTime::FromTicks(ticks, newKind));
        return true;
    } catch (const std::out_of_range&) {
        return false;
    }
}

}  // namespace DataInspector

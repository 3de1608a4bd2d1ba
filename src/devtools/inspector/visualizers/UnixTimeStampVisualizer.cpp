/*
 * Shows a 32-bit count of seconds since 1970 UTC as a local date, and edits it as a plain integer
 * in a child row. Both rows read the number through Seconds.
 */
#include "devtools/inspector/visualizers/UnixTimeStampVisualizer.h"

#include "devtools/inspector/GUITools.h"
#include "devtools/inspector/InspectorErrors.h"
#include "devtools/inspector/reflect/TypeOf.h"
#include "framework/text/DotNetFormat.h"
#include "platform/services/DeviceInfo.h"

namespace DataInspector {

using reflect::Value;

const DateTime UnixTimeStampVisualizer::CTIME_BEGIN = DateTime::FromTicks(DateTime::UnixEpochTicks, DateTimeKind::Utc);

namespace {

// Accepts exactly int32_t; an absent value or another integer type throws InvalidCastError instead
// of being converted.
int32_t Seconds(const Value& value) {
    if (!value || value.RuntimeType() != &reflect::TypeOf<int32_t>()) throw InvalidCastError("Specified cast is not valid.");
    return value.As<int32_t>(reflect::TypeOf<int32_t>());
}

}  // namespace

// Names the time zone beside the label because the date itself is shown in local time.
std::optional<std::string> UnixTimeStampVisualizer::GetLabelPostfix(Inspector&, const Value&, const reflect::TypeInfo*) {
    return " [" + engine::DeviceInfo::TimeZoneStandardName() + "]";
}

bool UnixTimeStampVisualizer::InspectSelf(Inspector&, const std::string&, Value& value, const reflect::TypeInfo*) {
    // The seconds are added in UTC before converting: 86400 is 2 January 1970, 00:00 UTC, then
    // shifted to the local zone.
    const DateTime local = CTIME_BEGIN.AddSeconds(Seconds(value)).ToLocalTime();
    GUITools::LabelField(DotNetFormat::FormatDateTime(Culture::Invariant(), local, "G"));
    return false;
}

bool UnixTimeStampVisualizer::InspectChildren(Inspector&, const std::string&, Value& value, const reflect::TypeInfo*) {
    return ApplyValueIfNotEqual(value, reflect::Box(static_cast<int32_t>(GUITools::IntField("Unix Time Stamp", Seconds(value)))));
}

}  // namespace DataInspector

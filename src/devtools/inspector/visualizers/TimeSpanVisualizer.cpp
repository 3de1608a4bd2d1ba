/*
 * Edits a duration as text, replacing the value only when the text changed and parses.
 */
#include "devtools/inspector/visualizers/TimeSpanVisualizer.h"

#include "devtools/inspector/GUITools.h"
#include "devtools/inspector/reflect/TypeOf.h"
#include "devtools/inspector/visualizers/ValueTexts.h"

namespace DataInspector {

bool TimeSpanVisualizer::InspectSelf(Inspector&, const std::string& name, reflect::Value& value, const reflect::TypeInfo*) {
    if (!value) return false;
    const TimeSpan span = value.As<TimeSpan>(reflect::TypeOf<TimeSpan>());
    const std::string text = ValueTexts::TimeSpanConstant(span);
    const std::string typed = GUITools::TextField(name, text).value_or("");
    // Untouched text returns early, with no parsing or new box.
    if (typed == text) return false;
    const auto parsed = ValueTexts::ParseTimeSpan(typed);
    // Text that does not parse falls back to the old span, which compares equal and changes
    // nothing.
    return ApplyValueIfNotEqual(value, reflect::Box(parsed.value_or(span)));
}

}  // namespace DataInspector

/*
 * Edits an enumeration through a popup or a mask field and stores the choice if it differs.
 */
#include "devtools/inspector/visualizers/EnumVisualizer.h"

#include "devtools/inspector/GUITools.h"

namespace DataInspector {

bool EnumVisualizer::InspectSelf(Inspector&, const std::string& name, reflect::Value& value, const reflect::TypeInfo* type) {
    if (!value || !value.RuntimeType()->IsEnum()) return false;
    // The type passed in decides, not the runtime type; without one the popup is used.
    const bool flags = type != nullptr && type->HasFlags();
    const reflect::Value shown = flags ? GUITools::EnumMaskField(name, value) : GUITools::EnumPopup(name, value);
    return ApplyValueIfNotEqual(value, shown);
}

}  // namespace DataInspector

/*
 * Edits a text in a text field, shows an absent one as a "null" label, and creates empty texts on
 * request.
 */
#include "devtools/inspector/visualizers/StringVisualizer.h"

#include "devtools/inspector/GUITools.h"

namespace DataInspector {

bool StringVisualizer::InspectSelf(Inspector&, const std::string& name, reflect::Value& value, const reflect::TypeInfo*) {
    if (!value) {
        GUITools::LabelField(name, "null");
        return false;
    }
    const auto text = GUITools::TextField(name, value.ToText());
    // A field that returns no text is taken as empty text, not as absent.
    return ApplyValueIfNotEqual(value, reflect::Value::Text(text.value_or("")));
}

reflect::Value StringVisualizer::CustomCreateInstance(const reflect::TypeInfo*, const reflect::Value&) {
    return reflect::Value::Text("");
}

}  // namespace DataInspector

/*
 * Draws a set as a count label and, beneath it, one row per element, both only when the runtime
 * type offers an element enumerator. Each row goes back through the calling inspector, so nested
 * values recurse under a path extended by the element's number.
 */
#include "devtools/inspector/collections/HashSetVisualizer.h"

#include "devtools/inspector/Inspector.h"
#include "devtools/inspector/TypeTools.h"
#include "devtools/inspector/reflect/TypeOf.h"
#include "platform/engine/gui/ImmediateGui.h"

namespace DataInspector {

using reflect::Value;

namespace {

bool Enumerable(const Value& value) {
    return value && static_cast<bool>(value.RuntimeType()->Collection().elements);
}

}  // namespace

bool HashSetVisualizer::InspectSelf(Inspector&, const std::string&, Value& value, const reflect::TypeInfo*) {
    if (Enumerable(value)) {
        const Value count = TypeTools::GetValueEx(value, "Count", reflect::TypeOf<int32_t>());
        engine::ImmediateGui::Label("Count: " + count.ToText());
    }
    return false;
}

bool HashSetVisualizer::InspectChildren(Inspector& inspector, const std::string& path, Value& value,
                                        const reflect::TypeInfo* type) {
    if (!Enumerable(value)) return false;
    const reflect::TypeInfo* elementType =
        TypeTools::FindGenericParamType(value.RuntimeType(), reflect::TypeRegistry::Instance().HashSetDefinition(), 0);
    bool changed = false;
    int number = 0;
    // Numbers follow enumeration order: the third element of a set at path "a" gets the label "2"
    // and the path "a.2".
    for (const Value& element : value.RuntimeType()->Collection().elements(value)) {
        const std::string label = std::to_string(number++);
        // An empty element has no runtime type to ask, so the declared element type stands in.
        if (inspector.Inspect(label, path + "." + label, element, element ? element.RuntimeType() : elementType)) changed = true;
    }
    return changed;
}

}  // namespace DataInspector

/*
 * Draws a reference to an engine object as an object field and its contents as rows.
 * InspectChildren goes through components, fields and properties in that order, sending components
 * straight to the inspector and members through CompositeVisualizer's static row methods.
 */
#include "devtools/inspector/visualizers/EngineObjectVisualizer.h"

#include "devtools/inspector/GUITools.h"
#include "devtools/inspector/Inspector.h"
#include "devtools/inspector/visualizers/CompositeVisualizer.h"
#include "platform/engine/SceneObject.h"

namespace DataInspector {

using reflect::MemberInfo;
using reflect::TypeInfo;
using reflect::Value;

namespace {

// Passed with each member row below; leaving it out would select the default MemberRow::Composite,
// which looks up marks and reads obsolete properties.
constexpr auto Row = CompositeVisualizer::MemberRow::EngineObject;

}  // namespace

bool EngineObjectVisualizer::InspectSelf(Inspector&, const std::string&, Value& value, const TypeInfo* type) {
    return ApplyValueIfNotEqual(value, GUITools::ObjectField(value, type));
}

bool EngineObjectVisualizer::InspectChildren(Inspector& inspector, const std::string& path, Value& value,
                                             const TypeInfo* type) {
    bool changed = false;
    // The cast gives null for a null pointer or another class of engine object, and the component
    // rows are then skipped.
    if (auto* sceneObject = dynamic_cast<engine::SceneObject*>(value.EngineObjectPointer())) {
        for (const auto& component : sceneObject->AllComponents()) {
            const Value shown = Value::EngineObject(component);
            // Must come before the name is read, because an absent value has a null RuntimeType.
            if (!shown) continue;
            const std::string& typeName = shown.RuntimeType()->name;
            if (inspector.Inspect(typeName, path + "." + typeName, shown)) changed = true;
        }
    }
    // The inspector's options are not consulted here, so static and non-public fields appear
    // whatever showStaticFields and showNonPublicFields say, and sortFields has no effect.
    const unsigned everyField = reflect::Instance | reflect::Static | reflect::Public | reflect::NonPublic;
    for (const MemberInfo* field : type->GetFields(everyField)) {
        if (CompositeVisualizer::InspectField(inspector, path, value, *field, "", Row)) changed = true;
    }
    for (const MemberInfo* property : type->GetProperties(reflect::Instance | reflect::Public | reflect::NonPublic)) {
        if (CompositeVisualizer::InspectProperty(inspector, path, value, *property, Row)) changed = true;
    }
    return changed;
}

}  // namespace DataInspector

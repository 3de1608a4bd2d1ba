/*
 * Draws a label row for a small engine value and leaves its parts to the composite visualizer.
 * Each method asks GUITools::IsInEditor first, since the rows are drawn only outside an editor
 * host.
 */
#include "devtools/inspector/visualizers/EngineTypeVisualizer.h"

#include "devtools/inspector/GUITools.h"
#include "devtools/inspector/Inspector.h"
#include "devtools/inspector/InspectorErrors.h"
#include "devtools/inspector/reflect/TypeOf.h"
#include "platform/engine/Rect.h"
#include "platform/engine/types/AnimationCurve.h"
#include "platform/engine/types/Bounds.h"

namespace DataInspector {

using reflect::TypeOf;

bool EngineTypeVisualizer::HasChildren() {
    return !GUITools::IsInEditor();
}

bool EngineTypeVisualizer::InspectSelf(Inspector&, const std::string& name, reflect::Value& value,
                                       const reflect::TypeInfo* type) {
    if (GUITools::IsInEditor()) throw NotImplementedError(type == nullptr ? std::string() : type->fullName);
    // Bounds and Rect must match exactly by descriptor address, while types assignable to
    // AnimationCurve count too. A null type gets the label alone.
    const bool withText = type != nullptr && (type == &TypeOf<engine::Bounds>() || type == &TypeOf<engine::Rect>() ||
                                              type->IsAssignableTo(TypeOf<engine::AnimationCurve>()));
    if (withText) GUITools::LabelField(name, value.ToText());
    else GUITools::LabelField(name);
    // This row has no input widget; edits come from the child rows.
    return false;
}

bool EngineTypeVisualizer::InspectChildren(Inspector& inspector, const std::string& path, reflect::Value& value,
                                           const reflect::TypeInfo* type) {
    if (GUITools::IsInEditor()) return false;
    // The same value is handed on, so field edits reach it directly and the composite's result is
    // reported unchanged. The composite dereferences type, so it must not be null here.
    return inspector.GetSpecialVisualizer(Inspector::SpecialVisualizer::Composite)->InspectChildren(inspector, path, value, type);
}

}  // namespace DataInspector

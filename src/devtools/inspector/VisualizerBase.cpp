/*
 * Fallback behaviour for visualizers that override little: a row without widgets, a creator that
 * throws, and the shared store-and-compare step for edits.
 */
#include "devtools/inspector/VisualizerBase.h"

#include "devtools/inspector/InspectorErrors.h"
#include "platform/engine/gui/ImmediateGui.h"

namespace DataInspector {

bool VisualizerBase::InspectSelf(Inspector&, const std::string&, reflect::Value&, const reflect::TypeInfo*) {
    engine::ImmediateGui::FlexibleSpace();
    return false;
}

reflect::Value VisualizerBase::CustomCreateInstance(const reflect::TypeInfo* type, const reflect::Value&) {
    throw NotImplementedError("The method or operation is not implemented.");
}

bool VisualizerBase::ApplyValueIfNotEqual(reflect::Value& value, const reflect::Value& newValue) {
    if (value) {
        // Compared before the store, because afterwards the old value is gone. An equal new value
        // is stored too, yet reported as no change.
        const bool changed = !value.Equals(newValue);
        value = newValue;
        return changed;
    }
    if (!newValue) return false;
    value = newValue;
    return true;
}

}  // namespace DataInspector

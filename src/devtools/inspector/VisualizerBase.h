#pragma once

#include <optional>
#include <string>

#include "devtools/inspector/reflect/TypeInfo.h"

namespace DataInspector {

class Inspector;

// Draws one kind of value: its own row and, for values with parts, its child rows (each through
// Inspector::Inspect with a child path). One instance serves many rows at once: no per-row state.
class VisualizerBase {
public:
    virtual ~VisualizerBase() = default;

    virtual bool HasCustomCreator(const reflect::TypeInfo* type, const reflect::Value& mark) { return false; }
    // Text appended to the row's label.
    virtual std::optional<std::string> GetLabelPostfix(Inspector& inspector, const reflect::Value& value,
                                                       const reflect::TypeInfo* type) {
        return std::nullopt;
    }
    // The row's own widgets after its label or foldout; may replace the value. Returns whether it changed.
    virtual bool InspectSelf(Inspector& inspector, const std::string& name, reflect::Value& value,
                             const reflect::TypeInfo* type);
    virtual bool HasChildren() { return false; }
    virtual bool AlwaysShowChildren() { return false; }
    virtual bool InspectChildren(Inspector& inspector, const std::string& path, reflect::Value& value,
                                 const reflect::TypeInfo* type) {
        return false;
    }
    // A new value for the "+" button; throws NotImplementedError unless overridden.
    virtual reflect::Value CustomCreateInstance(const reflect::TypeInfo* type, const reflect::Value& mark);

    // Stores `newValue` and answers whether that is a change: for a present old value, whether the two
    // differ; for an absent one, whether the new one is present (an absent new value is not stored).
    static bool ApplyValueIfNotEqual(reflect::Value& value, const reflect::Value& newValue);
};

}  // namespace DataInspector

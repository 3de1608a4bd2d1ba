#pragma once

#include "devtools/inspector/VisualizerBase.h"

namespace DataInspector {

// Sets: "Count: n" and, under a foldout, the elements numbered in the set's order. Membership never
// changes here; object elements may still be edited in place.
class HashSetVisualizer : public VisualizerBase {
public:
    bool InspectSelf(Inspector& inspector, const std::string& name, reflect::Value& value,
                     const reflect::TypeInfo* type) override;
    bool HasChildren() override { return true; }
    bool InspectChildren(Inspector& inspector, const std::string& path, reflect::Value& value,
                         const reflect::TypeInfo* type) override;
};

}  // namespace DataInspector

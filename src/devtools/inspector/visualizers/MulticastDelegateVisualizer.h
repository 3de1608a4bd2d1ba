#pragma once

#include "devtools/inspector/VisualizerBase.h"

namespace DataInspector {

// Callbacks and events: under a foldout, the method of the last registration, its target, and, when
// more than one is registered, one row per registration. Never reports a change.
class MulticastDelegateVisualizer : public VisualizerBase {
public:
    bool InspectSelf(Inspector& inspector, const std::string& name, reflect::Value& value,
                     const reflect::TypeInfo* type) override;
    bool HasChildren() override { return true; }
    bool InspectChildren(Inspector& inspector, const std::string& path, reflect::Value& value,
                         const reflect::TypeInfo* type) override;
};

}  // namespace DataInspector

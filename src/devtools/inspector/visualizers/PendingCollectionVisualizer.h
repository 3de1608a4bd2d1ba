#pragma once

#include "devtools/inspector/VisualizerBase.h"

namespace DataInspector {

// Collections and browsed classes for now: their label only.
class PendingCollectionVisualizer : public VisualizerBase {
public:
    bool InspectSelf(Inspector& inspector, const std::string& name, reflect::Value& value,
                     const reflect::TypeInfo* type) override;
};

}  // namespace DataInspector

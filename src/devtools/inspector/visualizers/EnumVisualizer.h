#pragma once

#include "devtools/inspector/VisualizerBase.h"

namespace DataInspector {

// Enumeration values, shown as their text (bit sets with their flags).
class EnumVisualizer : public VisualizerBase {
public:
    bool InspectSelf(Inspector& inspector, const std::string& name, reflect::Value& value,
                     const reflect::TypeInfo* type) override;
};

}  // namespace DataInspector

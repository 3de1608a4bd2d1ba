#pragma once

#include "devtools/inspector/VisualizerBase.h"

namespace DataInspector {

// Durations, edited in the constant format ([-][d.]hh:mm:ss[.fffffff]).
class TimeSpanVisualizer : public VisualizerBase {
public:
    bool InspectSelf(Inspector& inspector, const std::string& name, reflect::Value& value,
                     const reflect::TypeInfo* type) override;
};

}  // namespace DataInspector

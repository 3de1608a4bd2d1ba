#pragma once

#include "devtools/inspector/VisualizerBase.h"

namespace DataInspector {

// Primitive values (and rows without a type): each by its exact type, through the widget layer.
// Narrow integers keep the low bits of what is typed; 64-bit integers and characters keep the old value
// when the text does not parse; native-size integers are shown only.
class PrimitiveVisualizer : public VisualizerBase {
public:
    bool InspectSelf(Inspector& inspector, const std::string& name, reflect::Value& value,
                     const reflect::TypeInfo* type) override;
};

}  // namespace DataInspector

#pragma once

#include "devtools/inspector/VisualizerBase.h"

namespace DataInspector {

// The engine's small value types (colour, vectors, bounds, rectangle, animation curve): a label (with the
// value's text for bounds, curves and rectangles) and their parts always shown beneath it, drawn as the
// composite visualizer draws an object's fields. Inside an editor host it has no children and its own
// row throws NotImplementedError.
class EngineTypeVisualizer : public VisualizerBase {
public:
    bool InspectSelf(Inspector& inspector, const std::string& name, reflect::Value& value,
                     const reflect::TypeInfo* type) override;
    bool HasChildren() override;
    bool AlwaysShowChildren() override { return true; }
    bool InspectChildren(Inspector& inspector, const std::string& path, reflect::Value& value,
                         const reflect::TypeInfo* type) override;
};

}  // namespace DataInspector

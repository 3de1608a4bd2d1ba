#pragma once

#include "devtools/inspector/VisualizerBase.h"

namespace DataInspector {

// Engine-owned objects: the object's name ("-" once destroyed), and under a foldout a scene object's
// components (each labelled and pathed by its type's name), then every field and property of the type.
// Marks are not consulted; obsolete properties are not read.
class EngineObjectVisualizer : public VisualizerBase {
public:
    bool InspectSelf(Inspector& inspector, const std::string& name, reflect::Value& value,
                     const reflect::TypeInfo* type) override;
    bool HasChildren() override { return true; }
    bool InspectChildren(Inspector& inspector, const std::string& path, reflect::Value& value,
                         const reflect::TypeInfo* type) override;

};

}  // namespace DataInspector

/*
 * Declares the visualizer for texts, which pairs an edit row with its own way of creating a value.
 */
#pragma once

#include "devtools/inspector/VisualizerBase.h"

namespace DataInspector {

// Texts: a text field; "+" makes the empty text.
class StringVisualizer : public VisualizerBase {
public:
    // Answers true whatever the type or mark, so CustomCreateInstance must handle every such
    // request.
    bool HasCustomCreator(const reflect::TypeInfo* type, const reflect::Value& mark) override { return true; }
    bool InspectSelf(Inspector& inspector, const std::string& name, reflect::Value& value,
                     const reflect::TypeInfo* type) override;
    reflect::Value CustomCreateInstance(const reflect::TypeInfo* type, const reflect::Value& mark) override;
};

}  // namespace DataInspector

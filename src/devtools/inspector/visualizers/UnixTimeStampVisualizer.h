#pragma once

#include "devtools/inspector/VisualizerBase.h"
#include "framework/text/DateTime.h"

namespace DataInspector {

// An int field marked as a Unix time stamp: the local date it stands for, with the device's zone
// name, and under a foldout the number itself. Any other value throws InvalidCastError.
class UnixTimeStampVisualizer : public VisualizerBase {
public:
    static const DateTime CTIME_BEGIN;

    std::optional<std::string> GetLabelPostfix(Inspector& inspector, const reflect::Value& value,
                                               const reflect::TypeInfo* type) override;
    bool InspectSelf(Inspector& inspector, const std::string& name, reflect::Value& value,
                     const reflect::TypeInfo* type) override;
    bool HasChildren() override { return true; }
    bool InspectChildren(Inspector& inspector, const std::string& path, reflect::Value& value,
                         const reflect::TypeInfo* type) override;
};

}  // namespace DataInspector

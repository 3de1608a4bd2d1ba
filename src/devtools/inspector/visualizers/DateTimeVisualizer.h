#pragma once

#include <string>

#include "devtools/inspector/VisualizerBase.h"
#include "framework/text/DateTime.h"

namespace DataInspector {

// Dates: the date in the current culture's general form, edited in place (the kind never changes
// through the text), and under a foldout its Unix time stamp, ticks and kind.
class DateTimeVisualizer : public VisualizerBase {
public:
    static const DateTime CTIME_BEGIN;

    // Whole seconds since 1970 UTC (a local date taken as local time), in the invariant culture;
    // "[Bad date: Under 1970 UTC]" before it.
    static std::string ToUnixTimestampString(const DateTime& date);

    std::optional<std::string> GetLabelPostfix(Inspector& inspector, const reflect::Value& value,
                                               const reflect::TypeInfo* type) override;
    bool InspectSelf(Inspector& inspector, const std::string& name, reflect::Value& value,
                     const reflect::TypeInfo* type) override;
    bool HasChildren() override { return true; }
    bool InspectChildren(Inspector& inspector, const std::string& path, reflect::Value& value,
                         const reflect::TypeInfo* type) override;
};

}  // namespace DataInspector

#pragma once

namespace DataInspector {

// Marks an attribute class whose presence on a field chooses that field's visualizer.
class IMark {
public:
    virtual ~IMark() = default;
};

// On an int field: the value is a Unix time stamp.
class UnixTimestampAttribute : public IMark {};

}  // namespace DataInspector

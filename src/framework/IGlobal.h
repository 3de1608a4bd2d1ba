#pragma once

// Publishes a subsystem as its type's global instance.
class IGlobal {
public:
    virtual ~IGlobal() = default;
    virtual void ToGlobal() = 0;
};

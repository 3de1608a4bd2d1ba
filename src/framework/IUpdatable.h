#pragma once

// Per-frame hook; deltaTime is the scaled frame time in seconds.
class IUpdatable {
public:
    virtual ~IUpdatable() = default;
    virtual void Update(float deltaTime) = 0;
};

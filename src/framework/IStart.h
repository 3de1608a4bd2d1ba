#pragma once

// Called once when the start-up component starts.
class IStart {
public:
    virtual ~IStart() = default;
    virtual void Start() = 0;
};

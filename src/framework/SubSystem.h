#pragma once

// Base of every registered game service. The manager ignores Enable; a subsystem may consult it.
class SubSystem {
public:
    virtual ~SubSystem() = default;

    // Never called by the manager; the per-frame hook is IUpdatable::Update.
    virtual void Update() {}

    bool Enable = true;
};

#pragma once

#include "platform/engine/Engine.h"

// Every frame puts its object at the world position of `reference` (rotation and scale untouched);
// nothing while the reference is missing.
class PositionFollower : public engine::Component {
public:
    PositionFollower() = default;

    engine::Ref<engine::Transform> reference;

    std::shared_ptr<engine::Component> Clone() const override {
        return std::make_shared<PositionFollower>(*this);
    }
    void RemapRefs(const engine::RefRemap& remap) override { reference = remap(reference); }

protected:
    void OnFrame(float dt) override;
};

ENGINE_REGISTER_COMPONENT(PositionFollower, "PositionFollower")

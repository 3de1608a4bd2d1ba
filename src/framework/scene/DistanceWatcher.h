#pragma once

#include "platform/engine/Engine.h"

// Every frame hides its object when `reference` is missing or closer than sqrt(2) (squared distance
// below 2). Showing it again is up to others.
class DistanceWatcher : public engine::Component {
public:
    static constexpr float kHideSquaredDistance = 2.0f;

    DistanceWatcher() = default;

    engine::Ref<engine::Transform> reference;

    std::shared_ptr<engine::Component> Clone() const override {
        return std::make_shared<DistanceWatcher>(*this);
    }
    void RemapRefs(const engine::RefRemap& remap) override { reference = remap(reference); }

protected:
    void OnFrame(float dt) override;
};

ENGINE_REGISTER_COMPONENT(DistanceWatcher, "DistanceWatcher")

#pragma once

#include "platform/engine/Engine.h"
#include "platform/ui/StencilMask.h"

// The hole of the tutorial overlay: a stencil mask over its rectangle that lets pointer presses through
// inside it. While it is not active and enabled its graphic takes every press.
class Hole : public engine::StencilMask {
public:
    Hole() = default;

    bool IsRaycastLocationValid(const glm::vec2& screenPoint,
                                const engine::Ref<engine::Camera>& eventCamera) override;
    std::shared_ptr<engine::Component> Clone() const override { return std::make_shared<Hole>(*this); }
};

ENGINE_REGISTER_COMPONENT(Hole, "Hole")

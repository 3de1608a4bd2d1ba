#pragma once

#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/StencilMask.h"

namespace engine {

// The toolkit's mask: clips maskable graphics below it to its graphic's rectangle and takes pointer hits
// only inside that rectangle.
class Mask : public StencilMask {
public:
    Mask() = default;

    bool IsRaycastLocationValid(const glm::vec2& screenPoint, const Ref<Camera>& eventCamera) override;
    std::shared_ptr<Component> Clone() const override { return std::make_shared<Mask>(*this); }
};

ENGINE_REGISTER_COMPONENT(Mask, "engine.UI.Mask")

}  // namespace engine

#pragma once

#include <memory>
#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Texture.h"
#include "platform/ui/MaskableGraphic.h"

namespace engine {

// A texture drawn over the rectangle, with float properties of its own material.
class RawImage : public MaskableGraphic {
public:
    RawImage() = default;

    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

    // 0 for a property never set.
    float GetMaterialFloat(const std::string& name) const;
    void SetMaterialFloat(const std::string& name, float value);

    std::shared_ptr<Component> Clone() const override { return std::make_shared<RawImage>(*this); }

private:
    std::shared_ptr<Texture> texture_;
};

ENGINE_REGISTER_COMPONENT(RawImage, "engine.UI.RawImage")

}  // namespace engine

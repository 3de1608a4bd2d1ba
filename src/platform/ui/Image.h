#pragma once

#include <memory>

#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/MaskableGraphic.h"

namespace engine {

class Sprite;  // platform/engine/Sprite.h

// A sprite drawn over the rectangle; the fill amount (0 to 1) shows part of it.
class Image : public MaskableGraphic {
public:
    Image() = default;

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }

    std::shared_ptr<Component> Clone() const override { return std::make_shared<Image>(*this); }

private:
    std::shared_ptr<Sprite> sprite_;
    float fillAmount_ = 1;
};

ENGINE_REGISTER_COMPONENT(Image, "engine.UI.Image")

}  // namespace engine

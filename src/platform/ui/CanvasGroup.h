#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

namespace engine {

// The opacity of a group of UI objects (no drawing here: the value is kept for the game and tests).
class CanvasGroup : public Component {
public:
    CanvasGroup() = default;

    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha); }

    std::shared_ptr<Component> Clone() const override { return std::make_shared<CanvasGroup>(*this); }

private:
    float alpha_ = 1;
};

ENGINE_REGISTER_COMPONENT(CanvasGroup, "engine.UI.CanvasGroup")

}  // namespace engine

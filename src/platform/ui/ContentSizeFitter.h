#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

namespace engine {

// Sizes its object's height to the layout's wish for it.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    ContentSizeFitter() = default;

    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutVertical();

    std::shared_ptr<Component> Clone() const override { return std::make_shared<ContentSizeFitter>(*this); }

protected:
    // Makes sure the UI runtime rebuilds layouts each frame.
    void OnWake() override;
};

ENGINE_REGISTER_COMPONENT(ContentSizeFitter, "engine.UI.ContentSizeFitter")

}  // namespace engine

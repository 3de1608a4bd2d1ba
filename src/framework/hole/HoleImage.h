#pragma once

#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"

// The dark image of the tutorial overlay, placed below a Hole: drawn only where no enclosing hole marked
// the stencil.
class HoleImage : public engine::Image {
public:
    HoleImage() = default;

    std::shared_ptr<engine::Component> Clone() const override { return std::make_shared<HoleImage>(*this); }

protected:
    // The enabled holes with an active graphic above it.
    int CountEnclosingMasks() const override;
    engine::CompareFunction StencilComparison() const override { return engine::CompareFunction::NotEqual; }
};

ENGINE_REGISTER_COMPONENT(HoleImage, "HoleImage")

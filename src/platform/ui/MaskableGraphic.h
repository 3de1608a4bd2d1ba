#pragma once

#include "platform/ui/Graphic.h"

namespace engine {

// A graphic that enclosing masks clip: at stencil depth d > 0 (and no active mask of its own) it draws
// where the stencil equals 2^d - 1.
class MaskableGraphic : public Graphic {
public:
    bool Maskable() const { return maskable_; }
    void SetMaskable(bool maskable);
    bool ShouldRecalculateStencil() const { return shouldRecalculateStencil_; }
    int StencilValue() const { return stencilValue_; }

    // The stencil above changed: recount on the next material request.
    void RecalculateMasking();

    Material GetModifiedMaterial(const Material& baseMaterial) override;

protected:
    MaskableGraphic() = default;
    MaskableGraphic(const MaskableGraphic& other);

    // The number of enclosing masks that clip this graphic.
    virtual int CountEnclosingMasks() const;
    virtual CompareFunction StencilComparison() const { return CompareFunction::Equal; }

private:
    bool HasActiveOwnMask() const;

    bool maskable_ = true;
    bool shouldRecalculateStencil_ = true;
    int stencilValue_ = 0;
};

}  // namespace engine

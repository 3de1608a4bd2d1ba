/*
 * Works out the material of a graphic under masks. The mask count is cached and redone lazily:
 * RecalculateMasking only raises a flag and dirties the material, and the next GetModifiedMaterial
 * call climbs the tree.
 */
#include "platform/ui/MaskableGraphic.h"

#include "platform/ui/Mask.h"
#include "platform/ui/MaskUtilities.h"

namespace engine {

// The count is not copied, so a copy starts with the flag raised and counts the masks above its
// own place.
MaskableGraphic::MaskableGraphic(const MaskableGraphic& other) : Graphic(other), maskable_(other.maskable_) {}

void MaskableGraphic::SetMaskable(bool maskable) {
    if (maskable == maskable_) return;
    maskable_ = maskable;
    RecalculateMasking();
}

void MaskableGraphic::RecalculateMasking() {
    shouldRecalculateStencil_ = true;
    SetMaterialDirty();
}

Material MaskableGraphic::GetModifiedMaterial(const Material& baseMaterial) {
    if (shouldRecalculateStencil_) {
        stencilValue_ = maskable_ ? CountEnclosingMasks() : 0;
        shouldRecalculateStencil_ = false;
    }
    if (stencilValue_ > 0 && !HasActiveOwnMask()) {
        return MaskUtilities::MaskedMaterial(baseMaterial, stencilValue_, StencilComparison());
    }
    return baseMaterial;
}

int MaskableGraphic::CountEnclosingMasks() const {
    return MaskUtilities::StencilDepth<Mask>(*GetTransform());
}

bool MaskableGraphic::HasActiveOwnMask() const {
    Ref<Mask> mask = GetSceneObject()->GetComponent<Mask>();
    return mask && mask->IsActiveAndEnabled();
}

}  // namespace engine

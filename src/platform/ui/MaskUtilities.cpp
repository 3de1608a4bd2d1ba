/*
 * Nested masks share the stencil buffer by owning one bit per depth. A mask adds its bit where all
 * the lower bits are set, its pop material takes the bit away again, and a masked graphic tests
 * the bits of the masks around it without writing.
 */
#include "platform/ui/MaskUtilities.h"

#include "platform/engine/Log.h"
#include "platform/ui/MaskableGraphic.h"

namespace engine {

Ref<Canvas> MaskUtilities::SortOverrideCanvas(const Transform& transform) {
    Ref<Canvas> found;
    for (Ref<Transform> t = Ref<Transform>::From(const_cast<Transform*>(&transform)); t; t = t->Parent()) {
        for (const auto& canvas : t->GetSceneObject()->GetComponents<Canvas>()) {
            if (!canvas->IsActiveAndEnabled()) continue;
            found = canvas;
            if (canvas->OverrideSorting()) return found;
            // One active canvas per object is looked at; without an override the climb goes on, so
            // `found` ends as the topmost one.
            break;
        }
    }
    return found;
}

std::optional<std::pair<Material, Material>> MaskUtilities::MaskMaterials(const Material& base, int depth,
                                                                          bool showMaskGraphic) {
    // Depth 7 is the last to pass: its bit 128 and the 127 below it fill the 8 stencil bits.
    if (depth >= kMaxStencilDepth) {
        Log::Error("Attempting to use a stencil mask with depth > 8");
        return std::nullopt;
    }
    const int colorMask = showMaskGraphic ? kColorWriteAll : kColorWriteNone;
    if (depth == 0) {
        return std::make_pair(
            Material::WithStencil(base, {1, StencilOp::Replace, CompareFunction::Always, colorMask}),
            Material::WithStencil(base, {1, StencilOp::Zero, CompareFunction::Always, kColorWriteNone}));
    }
    const int bit = 1 << depth;
    const int below = bit - 1;
    // At depth 2, bit is 4 and below is 3: the mask draws where the low two bits are set and
    // writes 7, and the pop writes 3 back there.
    return std::make_pair(
        Material::WithStencil(
            base, {bit | below, StencilOp::Replace, CompareFunction::Equal, colorMask, below, bit | below}),
        Material::WithStencil(
            base, {below, StencilOp::Replace, CompareFunction::Equal, kColorWriteNone, below, bit | below}));
}

Material MaskUtilities::MaskedMaterial(const Material& base, int depth, CompareFunction comparison) {
    const int reference = (1 << depth) - 1;
    return Material::WithStencil(base,
                                 {reference, StencilOp::Keep, comparison, kColorWriteAll, reference, 0});
}

void MaskUtilities::NotifyStencilStateChanged(const Component& mask) {
    Ref<SceneObject> object = mask.GetSceneObject();
    if (!object) return;
    for (const auto& graphic : object->GetComponentsInChildren<MaskableGraphic>()) {
        if (graphic->GetSceneObject() == object) continue;
        graphic->RecalculateMasking();
    }
}

}  // namespace engine

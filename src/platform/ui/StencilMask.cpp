/*
 * Supplies the materials that write a graphic's shape to the stencil buffer and later remove it.
 * GetModifiedMaterial returns the marking material and leaves the removing one in the graphic's
 * renderer state as its pop material. Enabling and disabling switch the pop instruction, dirty the
 * graphic's material and announce the changed stencil state.
 */
#include "platform/ui/StencilMask.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Mask.h"
#include "platform/ui/MaskUtilities.h"
#include "platform/ui/RectTransform.h"

namespace engine {

StencilMask::StencilMask(const StencilMask& other)
    : Component(other), m_ShowMaskGraphic(other.m_ShowMaskGraphic) {}

void StencilMask::setShowMaskGraphic(bool show) {
    if (show == m_ShowMaskGraphic) return;
    m_ShowMaskGraphic = show;
    // The flag is an input to GetModifiedMaterial, so a material built with the old value is out
    // of date.
    if (Ref<Graphic> g = graphic()) g->SetMaterialDirty();
}

bool StencilMask::MaskEnabled() const {
    return IsActiveAndEnabled() && static_cast<bool>(graphic());
}

bool StencilMask::GraphicIsActive() const {
    Ref<Graphic> g = graphic();
    return g && g->IsActive();
}

Ref<Graphic> StencilMask::graphic() const {
    // Looked up on first use and cached; a failed lookup is not remembered, so a graphic added
    // later is still found.
    if (!m_Graphic) {
        Ref<SceneObject> object = GetSceneObject();
        if (object) m_Graphic = object->GetComponent<Graphic>();
    }
    return m_Graphic;
}

Ref<RectTransform> StencilMask::rectTransform() const {
    if (!m_RectTransform) m_RectTransform = RectTransform::Of(GetSceneObject());
    return m_RectTransform;
}

Material StencilMask::GetModifiedMaterial(const Material& baseMaterial) {
    if (!MaskEnabled()) return baseMaterial;
    const int depth = MaskUtilities::StencilDepth<Mask>(*GetTransform());
    auto materials = MaskUtilities::MaskMaterials(baseMaterial, depth, m_ShowMaskGraphic);
    // If no mask materials can be had at this depth, the graphic keeps its base material and the
    // renderer's pop state is left untouched.
    if (!materials) return baseMaterial;
    m_MaskMaterial = materials->first;
    m_UnmaskMaterial = materials->second;
    CanvasRendererState& renderer = graphic()->CanvasRenderer();
    renderer.popMaterialCount = 1;
    renderer.popMaterial = m_UnmaskMaterial;
    return *m_MaskMaterial;
}

void StencilMask::OnEnable() {
    if (Ref<Graphic> g = graphic()) {
        g->CanvasRenderer().hasPopInstruction = true;
        g->SetMaterialDirty();
    }
    MaskUtilities::NotifyStencilStateChanged(*this);
}

void StencilMask::OnDisable() {
    if (Ref<Graphic> g = graphic()) {
        g->SetMaterialDirty();
        CanvasRendererState& renderer = g->CanvasRenderer();
        renderer.hasPopInstruction = false;
        renderer.popMaterialCount = 0;
        renderer.popMaterial.reset();
    }
    // Dropped along with the renderer's pop material, so a disabled mask exposes no stale
    // materials.
    m_MaskMaterial.reset();
    m_UnmaskMaterial.reset();
    MaskUtilities::NotifyStencilStateChanged(*this);
}

}  // namespace engine

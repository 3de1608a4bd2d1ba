#pragma once

#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Material.h"
#include "platform/ui/MaterialModifier.h"
#include "platform/ui/RaycastFilter.h"

namespace engine {

class RectTransform;

// A stencil mask: marks the rectangle of the graphic on its object in the stencil buffer, so that maskable
// graphics below it are clipped, and pops the mark after them. The depth counts the toolkit's masks
// (Mask) above it. Subclasses decide which pointer hits count.
class StencilMask : public Component, public MaterialModifier, public RaycastFilter {
public:
    bool showMaskGraphic() const { return m_ShowMaskGraphic; }
    void setShowMaskGraphic(bool show);

    // Active and enabled with a graphic on its object.
    bool MaskEnabled() const;
    bool GraphicIsActive() const;
    Ref<Graphic> graphic() const;
    Ref<RectTransform> rectTransform() const;

    const std::optional<Material>& MaskMaterial() const { return m_MaskMaterial; }
    const std::optional<Material>& UnmaskMaterial() const { return m_UnmaskMaterial; }

    Material GetModifiedMaterial(const Material& baseMaterial) override;

protected:
    StencilMask() = default;
    StencilMask(const StencilMask& other);

    void OnEnable() override;
    void OnDisable() override;

private:
    mutable Ref<RectTransform> m_RectTransform;
    bool m_ShowMaskGraphic = true;
    mutable Ref<Graphic> m_Graphic;
    std::optional<Material> m_MaskMaterial;
    std::optional<Material> m_UnmaskMaterial;
};

}  // namespace engine

#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Material.h"
#include "platform/ui/MaterialModifier.h"

namespace engine {

class RectTransform;

// What the canvas keeps for drawing one graphic: the stencil pop a mask adds after its children.
struct CanvasRendererState {
    bool hasPopInstruction = false;
    int popMaterialCount = 0;
    std::optional<Material> popMaterial;
};

// Base of everything drawn on a canvas: colour, material and whether it takes pointer hits. A graphic is
// hit when it is active and enabled, a raycast target, and the point lies in its RectTransform (added on
// wake when missing).
class Graphic : public Component, public MaterialModifier {
public:
    glm::vec4 Color() const { return color_; }
    void SetColor(const glm::vec4& color) { color_ = color; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }
    bool IsActive() const { return IsActiveAndEnabled(); }

    const Material& GetMaterial() const { return material_; }
    void SetMaterial(const Material& material);
    // The material after every material modifier on this object (this graphic included), in component order.
    Material MaterialForRendering();
    void SetMaterialDirty() { ++materialDirtyCount_; }
    int MaterialDirtyCount() const { return materialDirtyCount_; }
    CanvasRendererState& CanvasRenderer() { return canvasRenderer_; }

    Ref<RectTransform> GetRectTransform() const;

    Material GetModifiedMaterial(const Material& baseMaterial) override { return baseMaterial; }

protected:
    Graphic() = default;
    Graphic(const Graphic& other);

    void OnWake() override;

private:
    glm::vec4 color_{1, 1, 1, 1};
    bool raycastTarget_ = true;
    Material material_;
    int materialDirtyCount_ = 0;
    CanvasRendererState canvasRenderer_;
};

}  // namespace engine

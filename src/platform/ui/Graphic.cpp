/*
 * Copies a graphic's settings, passes its material through the modifiers on its object, and looks
 * up the rectangle that waking makes sure of.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// The copy starts with no dirty count and an empty canvas renderer state.
Graphic::Graphic(const Graphic& other)
    : Component(other),
      color_(other.color_),
      raycastTarget_(other.raycastTarget_),
      material_(other.material_) {}

void Graphic::SetMaterial(const Material& material) {
    material_ = material;
    SetMaterialDirty();
}

Material Graphic::MaterialForRendering() {
    // Works on a copy, so the modifiers' changes never build up in the stored material from one
    // call to the next.
    Material material = material_;
    for (const auto& component : GetSceneObject()->AllComponents()) {
        if (auto* modifier = dynamic_cast<MaterialModifier*>(component.Get())) {
            material = modifier->GetModifiedMaterial(material);
        }
    }
    return material;
}

Ref<RectTransform> Graphic::GetRectTransform() const {
    Ref<SceneObject> object = GetSceneObject();
    return object ? object->GetComponent<RectTransform>() : Ref<RectTransform>();
}

void Graphic::OnWake() {
    RectTransform::Of(GetSceneObject());
}

}  // namespace engine

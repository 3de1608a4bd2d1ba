#pragma once

#include <optional>
#include <utility>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Material.h"

namespace engine {

class Component;

// The stencil rules shared by masks and maskable graphics.
class MaskUtilities {
public:
    static constexpr int kMaxStencilDepth = 8;

    // Masks of type M with an active graphic on the ancestors of `transform`, from its parent up to the
    // nearest canvas that overrides sorting (or the root). M needs MaskEnabled() and GraphicIsActive().
    template <class M>
    static int StencilDepth(const Transform& transform) {
        const Ref<Canvas> stopAfter = SortOverrideCanvas(transform);
        int depth = 0;
        for (Ref<Transform> t = transform.Parent(); t; t = t->Parent()) {
            for (const auto& mask : t->GetSceneObject()->template GetComponents<M>()) {
                if (mask->MaskEnabled() && mask->GraphicIsActive()) {
                    ++depth;
                    break;
                }
            }
            if (stopAfter && t == stopAfter->GetTransform()) break;
        }
        return depth;
    }

    // The nearest sort-overriding canvas above `transform` (itself included), else the root-most canvas.
    static Ref<Canvas> SortOverrideCanvas(const Transform& transform);

    // The mask and pop (unmask) materials of a stencil mask at `depth`; none, after the error line, when
    // the depth is too great.
    static std::optional<std::pair<Material, Material>> MaskMaterials(const Material& base, int depth,
                                                                      bool showMaskGraphic);
    // The material of a maskable graphic at stencil `depth` (> 0) with `comparison`.
    static Material MaskedMaterial(const Material& base, int depth, CompareFunction comparison);

    // Tells the maskable graphics below `mask`'s object (not on it) that their stencil changed.
    static void NotifyStencilStateChanged(const Component& mask);
};

}  // namespace engine

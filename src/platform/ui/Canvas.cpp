/*
 * Answers which canvas an object belongs to by climbing its parents. Disabled canvases are passed
 * over throughout, so disabling one can turn a canvas below it into a root.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace engine {
namespace {

Ref<Canvas> EnabledCanvasOn(const Transform& transform) {
    for (const auto& canvas : transform.GetSceneObject()->GetComponents<Canvas>()) {
        if (canvas->Enabled()) return canvas;
    }
    return {};
}

}  // namespace

bool Canvas::IsRootCanvas() const {
    // The search starts at the parent, since starting here would find this canvas itself.
    Ref<Transform> parent = GetTransform()->Parent();
    return !parent || !NearestCanvas(*parent);
}

Ref<Canvas> Canvas::RootCanvas() const {
    Ref<Canvas> root = Ref<Canvas>::From(const_cast<Canvas*>(this));
    for (Ref<Transform> t = GetTransform()->Parent(); t; t = t->Parent()) {
        // Later finds overwrite earlier ones, so the topmost enabled canvas wins; with none above,
        // the result is this canvas.
        if (auto canvas = EnabledCanvasOn(*t)) root = canvas;
    }
    return root;
}

Ref<Canvas> Canvas::SortingCanvasOf(const SceneObject& object) {
    for (Ref<Transform> t = object.GetTransform(); t; t = t->Parent()) {
        Ref<Canvas> canvas = EnabledCanvasOn(*t);
        // A nested canvas without its own sorting is skipped, and the climb goes on to its root at
        // the latest.
        if (canvas && (canvas->OverrideSorting() || canvas->IsRootCanvas())) return canvas;
    }
    return {};
}

Ref<Canvas> Canvas::NearestCanvas(const Transform& transform) {
    for (Ref<Transform> t = Ref<Transform>::From(const_cast<Transform*>(&transform)); t; t = t->Parent()) {
        if (auto canvas = EnabledCanvasOn(*t)) return canvas;
    }
    return {};
}

std::shared_ptr<Component> Canvas::Clone() const {
    return std::make_shared<Canvas>(*this);
}

}  // namespace engine

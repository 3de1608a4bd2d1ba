#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"

namespace engine {

class SceneObject;
class Transform;

// A drawing surface. A root canvas (no enabled canvas above it) covers the screen: its rectangle is the
// screen and screen points map into its local space around its pivot, so the UI space is the root
// canvas's local space. A nested canvas draws with its root's order unless it overrides sorting.
class Canvas : public Component {
public:
    Canvas() = default;

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }

    bool IsRootCanvas() const;
    Ref<Canvas> RootCanvas() const;

    // The canvas whose sorting order `object` draws with: the nearest enabled canvas on it or above it that
    // is a root or overrides sorting. Null when it lies under no canvas.
    static Ref<Canvas> SortingCanvasOf(const SceneObject& object);
    // The nearest enabled canvas on `transform`'s object or above it.
    static Ref<Canvas> NearestCanvas(const Transform& transform);

    std::shared_ptr<Component> Clone() const override;

private:
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
};

ENGINE_REGISTER_COMPONENT(Canvas, "engine.UI.Canvas")

}  // namespace engine

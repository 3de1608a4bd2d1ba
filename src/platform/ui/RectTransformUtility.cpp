/*
 * Turns a screen point into a world point, then into a rectangle's local space, and tests whether
 * it falls inside. The three functions build on each other: the containment test calls the local
 * conversion, which calls the world conversion. That first step measures the point from the root
 * canvas's pivot and lets the canvas transform do the rest, so canvas position, rotation and scale
 * are taken into account.
 */
#include "platform/ui/RectTransformUtility.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"

namespace engine {
namespace {

struct CanvasSpace {
    Ref<Transform> transform;
    glm::vec2 pivot;
};

// The root canvas above `rect`, with its pivot (screen points are measured from the screen's corner).
CanvasSpace RootCanvasSpace(const RectTransform& rect) {
    Ref<Canvas> nearest = Canvas::NearestCanvas(*rect.GetTransform());
    // The empty transform returned here is what ScreenPointToWorld checks to pass the screen point
    // through unchanged.
    if (!nearest) return {};
    Ref<Canvas> root = nearest->RootCanvas();
    Ref<RectTransform> rootRect = root->GetSceneObject()->GetComponent<RectTransform>();
    return {root->GetTransform(), rootRect ? rootRect->Pivot() : glm::vec2(0.5f, 0.5f)};
}

}  // namespace

glm::vec3 RectTransformUtility::ScreenPointToWorld(const RectTransform& rect, const glm::vec2& screenPoint) {
    const CanvasSpace space = RootCanvasSpace(rect);
    if (!space.transform) return {screenPoint.x, screenPoint.y, 0};
    const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // Shifts the origin from the screen's corner to the pivot: on an 800 by 600 screen with pivot
    // (0.5, 0.5), the point (500, 300) becomes (100, 0).
    const glm::vec2 local = screenPoint - screen * space.pivot;
    return space.transform->TransformPoint({local.x, local.y, 0});
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              const glm::vec2& screenPoint,
                                                              const Ref<Camera>& camera,
                                                              glm::vec2& localPoint) {
    localPoint = glm::vec2(rect.GetTransform()->InverseTransformPoint(ScreenPointToWorld(rect, screenPoint)));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        const glm::vec2& screenPoint,
                                                        const Ref<Camera>& camera) {
    glm::vec2 local;
    ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local);
    const Rect r = rect.GetRect();
    // Edges count as inside, so a point on the border shared by two touching rectangles is in
    // both.
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

}  // namespace engine

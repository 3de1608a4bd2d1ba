/*
 * Maps the content rectangle's place relative to the viewport to a normalised position per axis,
 * and back. Reading and writing both measure the two rectangles in the viewport's local space and
 * work from the hidden length, which is content size minus view size. No position is stored: it is
 * derived afresh from the transforms at each call, so moving the content by other means also shows
 * up in it. Listeners hear only of moves made through the setters here.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace engine {
namespace {

constexpr float kNoScroll = 0.001f;

}  // namespace

glm::vec2 ScrollRect::NormalizedPosition() const {
    return {AxisPosition(0), AxisPosition(1)};
}

void ScrollRect::SetNormalizedPosition(const glm::vec2& position) {
    const bool movedX = SetAxisPosition(0, position.x);
    const bool movedY = SetAxisPosition(1, position.y);
    // Raised once after both axes are set, so listeners never see a half-applied position.
    if (movedX || movedY) onValueChanged.Raise(NormalizedPosition());
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    if (SetAxisPosition(0, value)) onValueChanged.Raise(NormalizedPosition());
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    if (SetAxisPosition(1, value)) onValueChanged.Raise(NormalizedPosition());
}

void ScrollRect::RemapRefs(const RefRemap& remap) {
    content_ = remap(content_);
    viewport_ = remap(viewport_);
}

Ref<RectTransform> ScrollRect::ViewRect() const {
    return viewport_ ? viewport_ : GetSceneObject()->GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    Ref<Transform> view = ViewRect()->GetTransform();
    // Starts inside out, so the first corner replaces both limits.
    Bounds bounds{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    for (const glm::vec3& corner : content_->GetWorldCorners()) {
        const glm::vec2 local(view->InverseTransformPoint(corner));
        bounds.min = glm::min(bounds.min, local);
        bounds.max = glm::max(bounds.max, local);
    }
    return bounds;
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const Rect r = ViewRect()->GetRect();
    return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

float ScrollRect::AxisPosition(int axis) const {
    if (!content_ || !ViewRect()) return 0;
    const Bounds content = ContentBounds();
    const Bounds view = ViewBounds();
    const float hidden = (content.max[axis] - content.min[axis]) - (view.max[axis] - view.min[axis]);
    // Without a hidden length there is nothing to scroll, and the division below would be by zero
    // or nearly so.
    if (hidden < kNoScroll) return view.min[axis] > content.min[axis] ? 1.0f : 0.0f;
    // With a view from 0 to 100 and content from -50 to 250, 200 units are hidden and the position
    // is 50 / 200 = 0.25.
    return (view.min[axis] - content.min[axis]) / hidden;
}

bool ScrollRect::SetAxisPosition(int axis, float value) {
    if (!content_ || !ViewRect()) return false;
    const Bounds content = ContentBounds();
    const Bounds view = ViewBounds();
    const float hidden = (content.max[axis] - content.min[axis]) - (view.max[axis] - view.min[axis]);
    // The inverse of AxisPosition: the content's lower edge belongs value * hidden below the
    // view's. The value is not clamped, so one outside 0 to 1 moves the content past its ends.
    const float offset = (view.min[axis] - value * hidden) - content.min[axis];
    if (std::abs(offset) < 1e-4f) return false;
    glm::vec3 move(0, 0, 0);
    move[axis] = offset;
    Ref<Transform> contentTransform = content_->GetTransform();
    const glm::vec3 world = ViewRect()->GetTransform()->TransformVector(move);
    Ref<Transform> parent = contentTransform->Parent();
    // The offset is in viewport space but the position is in the parent's, hence the detour
    // through world space. It is converted as a vector, because a displacement must not pick up
    // either transform's translation.
    const glm::vec3 local = parent ? parent->InverseTransformVector(world) : world;
    contentTransform->SetLocalPosition(contentTransform->LocalPosition() + local);
    return true;
}

}  // namespace engine

/*
 * Computes UI rectangles from the parent's rectangle and keeps positions steady when the inputs
 * change. GetRect climbs through ParentRect to the root, or stops at the first valid cache entry.
 * The setters share one order: read the old rectangle and anchored position, store the new value,
 * drop the cache, put the anchored position back, then shift the children. Reading later would mix
 * new anchors with the old local position.
 */
#include "platform/ui/RectTransform.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectCache.h"

namespace engine {
namespace {

RectTransform* RectOf(const Transform& transform) {
    return transform.ObjectRef().FindComponent<RectTransform>();
}

}  // namespace

Ref<RectTransform> RectTransform::Of(const Ref<SceneObject>& object) {
    if (!object) return {};
    if (auto rect = object->GetComponent<RectTransform>()) return rect;
    return object->AddComponent<RectTransform>();
}

void RectTransform::SetAnchorMin(const glm::vec2& anchor) {
    if (anchor == anchorMin_) return;
    const Rect before = GetRect();
    const glm::vec2 anchored = AnchoredPosition();
    anchorMin_ = anchor;
    // Must come before KeepChildrenAnchored, which would otherwise get the old rectangle from the
    // cache and move nothing.
    RectCache::Changed(*this);
    SetAnchoredPosition(anchored);
    KeepChildrenAnchored(before);
}

void RectTransform::SetAnchorMax(const glm::vec2& anchor) {
    if (anchor == anchorMax_) return;
    const Rect before = GetRect();
    const glm::vec2 anchored = AnchoredPosition();
    anchorMax_ = anchor;
    RectCache::Changed(*this);
    SetAnchoredPosition(anchored);
    KeepChildrenAnchored(before);
}

void RectTransform::SetPivot(const glm::vec2& pivot) {
    if (pivot == pivot_) return;
    const Rect before = GetRect();
    const glm::vec2 anchored = AnchoredPosition();
    pivot_ = pivot;
    RectCache::Changed(*this);
    SetAnchoredPosition(anchored);
    KeepChildrenAnchored(before);
}

void RectTransform::SetSizeDelta(const glm::vec2& sizeDelta) {
    if (sizeDelta == sizeDelta_) return;
    const Rect before = GetRect();
    sizeDelta_ = sizeDelta;
    RectCache::Changed(*this);
    // The anchor reference does not depend on sizeDelta, so the anchored position needs no
    // restoring here.
    KeepChildrenAnchored(before);
}

void RectTransform::SetPlacement(const glm::vec2& anchor, const glm::vec2& sizeDelta,
                                 const glm::vec2& anchoredPosition) {
    // With only the position left to change, the rectangle stays as it is and the cached entries
    // can be kept.
    if (anchor == anchorMin_ && anchor == anchorMax_ && sizeDelta == sizeDelta_) {
        SetAnchoredPosition(anchoredPosition);
        return;
    }
    const Rect before = GetRect();
    anchorMin_ = anchor;
    anchorMax_ = anchor;
    sizeDelta_ = sizeDelta;
    RectCache::Changed(*this);
    SetAnchoredPosition(anchoredPosition);
    KeepChildrenAnchored(before);
}

glm::vec2 RectTransform::AnchoredPosition() const {
    return glm::vec2(GetTransform()->LocalPosition()) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(const glm::vec2& position) {
    Ref<Transform> transform = GetTransform();
    const glm::vec2 local = AnchorReference() + position;
    // Only x and y follow the anchors; z keeps its value.
    transform->SetLocalPosition({local.x, local.y, transform->LocalPosition().z});
}

glm::vec2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - sizeDelta_ * pivot_;
}

void RectTransform::SetOffsetMin(const glm::vec2& offset) {
    // Moves the lower-left corner and leaves the upper-right one in place. With anchored position
    // 10, sizeDelta 100 and pivot 0.5 the offsets are -40 and 60; setting the minimum to -20 gives
    // sizeDelta 80 and position 20, so the maximum is still 60.
    const glm::vec2 change = offset - OffsetMin();
    const glm::vec2 anchored = AnchoredPosition();
    SetSizeDelta(sizeDelta_ - change);
    SetAnchoredPosition(anchored + change * (glm::vec2(1, 1) - pivot_));
}

glm::vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + sizeDelta_ * (glm::vec2(1, 1) - pivot_);
}

void RectTransform::SetOffsetMax(const glm::vec2& offset) {
    const glm::vec2 change = offset - OffsetMax();
    const glm::vec2 anchored = AnchoredPosition();
    SetSizeDelta(sizeDelta_ + change);
    // The pivot's share of the growth goes into the position, which holds the lower-left corner
    // still.
    SetAnchoredPosition(anchored + change * pivot_);
}

glm::vec2 RectTransform::Size() const {
    const Rect rect = GetRect();
    return {rect.width, rect.height};
}

Rect RectTransform::GetRect() const {
    if (!RectCache::Enabled()) return RectIn(ParentRect());
    RectCache::Entry& entry = RectCache::Of(*this);
    if (!RectCache::Valid(entry)) {
        // This entry is not valid yet, so ParentRect asks the parent, whose GetRect refreshes its
        // own entry first. That is how a valid entry comes to have valid ones above it.
        entry.parentRect = ParentRect();
        entry.rect = RectIn(entry.parentRect);
        entry.generation = RectCache::Generation();
        entry.valid = true;
    }
    return entry.rect;
}

Rect RectTransform::RectIn(const Rect& parent) const {
    // In a parent 200 wide, anchors 0 and 1 with sizeDelta -20 give 180; equal anchors give
    // sizeDelta alone.
    glm::vec2 size = glm::vec2(parent.width, parent.height) * (anchorMax_ - anchorMin_) + sizeDelta_;
    const Ref<SceneObject> object = GetSceneObject();
    const Canvas* canvas = object ? object->FindComponent<Canvas>() : nullptr;
    if (canvas != nullptr && canvas->IsRootCanvas()) {
        size = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const Rect parent = ParentRect();
    const float parentSize = i == 0 ? parent.width : parent.height;
    const glm::vec2 anchored = AnchoredPosition();
    // Solves the size rule for sizeDelta: a size of 150 in a parent 200 wide with anchors 0 and
    // 0.5 needs 50.
    const float sizeDelta = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    if (sizeDelta == sizeDelta_[i]) return;
    sizeDelta_[i] = sizeDelta;
    RectCache::Changed(*this);
    SetAnchoredPosition(anchored);
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = GetRect();
    Ref<Transform> transform = GetTransform();
    return {transform->TransformPoint({r.x, r.y, 0}), transform->TransformPoint({r.x, r.y + r.height, 0}),
            transform->TransformPoint({r.x + r.width, r.y + r.height, 0}),
            transform->TransformPoint({r.x + r.width, r.y, 0})};
}

std::shared_ptr<Component> RectTransform::Clone() const {
    return std::make_shared<RectTransform>(*this);
}

Rect RectTransform::ParentRect() const {
    if (RectCache::Enabled()) {
        if (const RectCache::Entry& entry = RectCache::Of(*this); RectCache::Valid(entry)) return entry.parentRect;
    }
    const Transform* parent = ObjectRef().TransformRef().ParentTransform();
    const RectTransform* parentRect = parent != nullptr && !parent->IsDestroyed() ? RectOf(*parent) : nullptr;
    return parentRect != nullptr ? parentRect->GetRect() : Rect{};
}

glm::vec2 RectTransform::AnchorReferenceIn(const Rect& parent) const {
    // The pivot picks the point between the anchors: anchors 0 and 1 with pivot 0.25 in a parent
    // from -100 to 100 give -50.
    const glm::vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return glm::vec2(parent.x, parent.y) + glm::vec2(parent.width, parent.height) * anchor;
}

void RectTransform::KeepChildrenAnchored(const Rect& before) {
    const Rect after = GetRect();
    // Ends the recursion at a child whose rectangle did not change, such as one with equal
    // anchors.
    if (after == before) return;
    const Transform& transform = ObjectRef().TransformRef();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        Transform& childTransform = transform.ChildTransform(i);
        RectTransform* child = RectOf(childTransform);
        if (child == nullptr) continue;
        // The child's entry may be dropped by now, so its old rectangle is worked out again from
        // the parent's old one.
        const Rect childBefore = child->RectIn(before);
        const glm::vec2 shift = child->AnchorReferenceIn(after) - child->AnchorReferenceIn(before);
        // Moving by the shift of the reference leaves the anchored position as it was. If a parent
        // with pivot 0.5 grows from 200 to 300, a child anchored at 1 has its reference go from
        // 100 to 150 and moves by 50.
        childTransform.SetLocalPosition(childTransform.LocalPosition() + glm::vec3(shift, 0));
        child->KeepChildrenAnchored(childBefore);
    }
}

}  // namespace engine

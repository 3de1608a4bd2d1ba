#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectCache.h"

namespace engine {

class SceneObject;

// The rectangle of a UI object, laid out against its parent's rectangle by the anchor rule:
//   size            = parent size * (anchorMax - anchorMin) + sizeDelta
//   rect            = (-pivot * size, size) in the object's local space
//   local position  = parent rect min + parent size * (anchorMin + (anchorMax - anchorMin) * pivot)
//                     + anchoredPosition
// The local position lives in the Transform (tweens move it); the anchored position is read from it.
// Changing the anchors or the pivot keeps the anchored position, and a change of the rectangle keeps the
// children's anchored positions (a stretching child passes its own change on to its children). A parent
// without a RectTransform counts as an empty rectangle; a root canvas's rectangle is the screen.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform() = default;

    // The object's RectTransform, added when it has none; null for a missing object.
    static Ref<RectTransform> Of(const Ref<SceneObject>& object);

    glm::vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(const glm::vec2& anchor);
    glm::vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(const glm::vec2& anchor);
    glm::vec2 Pivot() const { return pivot_; }
    void SetPivot(const glm::vec2& pivot);
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const glm::vec2& sizeDelta);
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(const glm::vec2& position);
    // Lower-left and upper-right corners relative to the anchors.
    glm::vec2 OffsetMin() const;
    void SetOffsetMin(const glm::vec2& offset);
    glm::vec2 OffsetMax() const;
    void SetOffsetMax(const glm::vec2& offset);
    // Both anchors, sizeDelta and the anchored position at once: what setting them one by one gives, with
    // one drop of the cached rectangles.
    void SetPlacement(const glm::vec2& anchor, const glm::vec2& sizeDelta, const glm::vec2& anchoredPosition);

    Rect GetRect() const;
    glm::vec2 Size() const;
    // Sets sizeDelta so that the size along `axis` becomes `size`.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Bottom-left, top-left, top-right, bottom-right, in world space.
    std::array<glm::vec3, 4> GetWorldCorners() const;

    std::shared_ptr<Component> Clone() const override;

private:
    friend class RectCache;

    Rect ParentRect() const;
    // The rectangle and the anchor reference this object has inside a parent of rectangle `parent`.
    Rect RectIn(const Rect& parent) const;
    glm::vec2 AnchorReferenceIn(const Rect& parent) const;
    glm::vec2 AnchorReference() const { return AnchorReferenceIn(ParentRect()); }
    // Moves the children along with this object's rectangle, which was `before`.
    void KeepChildrenAnchored(const Rect& before);

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 sizeDelta_{100, 100};
    mutable RectCache::Entry cache_;
};

ENGINE_REGISTER_COMPONENT(RectTransform, "engine.UI.RectTransform")

}  // namespace engine

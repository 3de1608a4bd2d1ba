#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

// Places the active children of its object (those without an ignoring LayoutElement). Children are
// anchored to the group's top-left corner and positioned from there; the block of children sits in the
// group's rectangle by `childAlignment`.
class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual float PreferredWidth() const = 0;
    virtual float PreferredHeight() const = 0;
    virtual float MinHeight() const = 0;
    // Sizes and places the children.
    virtual void SetLayout() = 0;

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& other) = default;

    // Makes sure the UI runtime rebuilds layouts each frame.
    void OnWake() override;

    std::vector<Ref<RectTransform>> LayoutChildren() const;
    glm::vec2 GroupSize() const;
    // 0, 0.5 or 1 from left to right / top to bottom.
    float AlignmentX() const;
    float AlignmentY() const;
    // Anchors `child` to the top-left corner and puts its top-left corner at `topLeft` (x right, y down
    // from the group's top-left corner) with `size`.
    void Place(RectTransform& child, const glm::vec2& topLeft, const glm::vec2& size) const;
};

}  // namespace engine

/*
 * Measures and places a column of children. StackHeight sums the padding, the child heights and
 * the gaps for both height queries, and SetLayout uses that preferred height to find the spare
 * room before it walks the children downwards. ChildWidth and ChildHeight apply the control flags.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include <algorithm>

#include "platform/ui/LayoutUtility.h"

namespace engine {

float VerticalLayoutGroup::PreferredWidth() const {
    float widest = 0;
    for (const auto& child : LayoutChildren())
        widest = std::max(widest, LayoutUtility::PreferredWidth(*child));
    return padding.left + widest + padding.right;
}

float VerticalLayoutGroup::PreferredHeight() const {
    return childControlHeight ? StackHeight(&LayoutUtility::PreferredHeight)
                              : StackHeight([](const RectTransform& child) { return child.Size().y; });
}

float VerticalLayoutGroup::MinHeight() const {
    // Uncontrolled children keep their current height, so the group cannot shrink below its
    // preferred height.
    return childControlHeight ? StackHeight(&LayoutUtility::MinHeight) : PreferredHeight();
}

void VerticalLayoutGroup::SetLayout() {
    const glm::vec2 size = GroupSize();
    const float innerWidth = size.x - padding.left - padding.right;
    const float surplus = size.y - PreferredHeight();
    // With height 200, padding 10 and 10, spacing 5, two children of 40 and AlignmentY() at 0.5,
    // the preferred height is 105, the surplus 95, and the children start at 57.5 and 102.5.
    float y = padding.top + surplus * AlignmentY();
    for (const auto& child : LayoutChildren()) {
        const glm::vec2 childSize(ChildWidth(*child, innerWidth), ChildHeight(*child));
        const float x = padding.left + (innerWidth - childSize.x) * AlignmentX();
        Place(*child, {x, y}, childSize);
        y += childSize.y + spacing;
    }
}

float VerticalLayoutGroup::ChildHeight(const RectTransform& child) const {
    return childControlHeight ? LayoutUtility::PreferredHeight(child) : child.Size().y;
}

float VerticalLayoutGroup::ChildWidth(const RectTransform& child, float innerWidth) const {
    if (!childControlWidth) return child.Size().x;
    return childForceExpandWidth ? innerWidth : std::min(innerWidth, LayoutUtility::PreferredWidth(child));
}

float VerticalLayoutGroup::StackHeight(float (*height)(const RectTransform&)) const {
    const auto children = LayoutChildren();
    float total = padding.top + padding.bottom;
    for (const auto& child : children) total += height(*child);
    // The size is unsigned, so subtracting 1 from an empty list would wrap to a huge count.
    if (!children.empty()) total += spacing * static_cast<float>(children.size() - 1);
    return total;
}

}  // namespace engine

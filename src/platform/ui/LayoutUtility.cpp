/*
 * Answers each size question by trying the LayoutElement first and the layout group second, so an
 * explicit wish hides whatever the group would compute. The two helpers give null for a component
 * that is missing or switched off, which sends the question on to the next source.
 */
#include "platform/ui/LayoutUtility.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"

namespace engine {
namespace {

const LayoutElement* ElementOf(const RectTransform& rect) {
    const auto* element = rect.ObjectRef().FindComponent<LayoutElement>();
    return element != nullptr && element->Enabled() ? element : nullptr;
}

const LayoutGroup* GroupOf(const RectTransform& rect) {
    const auto* group = rect.ObjectRef().FindComponent<LayoutGroup>();
    return group != nullptr && group->IsActiveAndEnabled() ? group : nullptr;
}

}  // namespace

float LayoutUtility::PreferredWidth(const RectTransform& rect) {
    const LayoutElement* element = ElementOf(rect);
    // Zero or more counts as a wish, a negative value as none. The minimum still wins: preferred
    // 40 with minimum 60 gives 60.
    if (element && element->preferredWidth >= 0) return std::max(element->preferredWidth, element->minWidth);
    if (const LayoutGroup* group = GroupOf(rect)) return group->PreferredWidth();
    return rect.Size().x;
}

float LayoutUtility::PreferredHeight(const RectTransform& rect) {
    const LayoutElement* element = ElementOf(rect);
    if (element && element->preferredHeight >= 0)
        return std::max(element->preferredHeight, element->minHeight);
    if (const LayoutGroup* group = GroupOf(rect)) return group->PreferredHeight();
    return rect.Size().y;
}

float LayoutUtility::MinHeight(const RectTransform& rect) {
    const LayoutElement* element = ElementOf(rect);
    // A minimum of 0 is a wish too and keeps the group from being asked.
    if (element && element->minHeight >= 0) return element->minHeight;
    if (const LayoutGroup* group = GroupOf(rect)) return group->MinHeight();
    return 0;
}

}  // namespace engine

#include "platform/ui/LayoutUtility.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"

namespace engine {
namespace {

Ref<LayoutElement> ElementOf(const RectTransform& rect) {
    Ref<LayoutElement> element = rect.GetSceneObject()->GetComponent<LayoutElement>();
    return element && element->Enabled() ? element : Ref<LayoutElement>();
}

Ref<LayoutGroup> GroupOf(const RectTransform& rect) {
    Ref<LayoutGroup> group = rect.GetSceneObject()->GetComponent<LayoutGroup>();
    return group && group->IsActiveAndEnabled() ? group : Ref<LayoutGroup>();
}

}  // namespace

float LayoutUtility::PreferredWidth(const RectTransform& rect) {
    Ref<LayoutElement> element = ElementOf(rect);
    if (element && element->preferredWidth >= 0) return std::max(element->preferredWidth, element->minWidth);
    if (Ref<LayoutGroup> group = GroupOf(rect)) return group->PreferredWidth();
    return rect.Size().x;
}

float LayoutUtility::PreferredHeight(const RectTransform& rect) {
    Ref<LayoutElement> element = ElementOf(rect);
    if (element && element->preferredHeight >= 0)
        return std::max(element->preferredHeight, element->minHeight);
    if (Ref<LayoutGroup> group = GroupOf(rect)) return group->PreferredHeight();
    return rect.Size().y;
}

float LayoutUtility::MinHeight(const RectTransform& rect) {
    Ref<LayoutElement> element = ElementOf(rect);
    if (element && element->minHeight >= 0) return element->minHeight;
    if (Ref<LayoutGroup> group = GroupOf(rect)) return group->MinHeight();
    return 0;
}

}  // namespace engine

#include "platform/ui/LayoutGroup.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/UIRuntime.h"

namespace engine {

void LayoutGroup::OnWake() {
    UIRuntime::Current();
}

std::vector<Ref<RectTransform>> LayoutGroup::LayoutChildren() const {
    std::vector<Ref<RectTransform>> children;
    Ref<Transform> transform = GetTransform();
    for (int i = 0; i < transform->ChildCount(); ++i) {
        Ref<SceneObject> child = transform->GetChild(i)->GetSceneObject();
        if (!child->ActiveSelf()) continue;
        Ref<LayoutElement> element = child->GetComponent<LayoutElement>();
        if (element && element->Enabled() && element->ignoreLayout) continue;
        if (auto rect = child->GetComponent<RectTransform>()) children.push_back(rect);
    }
    return children;
}

glm::vec2 LayoutGroup::GroupSize() const {
    Ref<RectTransform> rect = GetSceneObject()->GetComponent<RectTransform>();
    return rect ? rect->Size() : glm::vec2(0, 0);
}

float LayoutGroup::AlignmentX() const {
    return static_cast<float>(static_cast<int>(childAlignment) % 3) / 2;
}

float LayoutGroup::AlignmentY() const {
    return static_cast<float>(static_cast<int>(childAlignment) / 3) / 2;
}

void LayoutGroup::Place(RectTransform& child, const glm::vec2& topLeft, const glm::vec2& size) const {
    child.SetAnchorMin({0, 1});
    child.SetAnchorMax({0, 1});
    child.SetSizeDelta(size);
    const glm::vec2 pivot = child.Pivot();
    child.SetAnchoredPosition({topLeft.x + size.x * pivot.x, -topLeft.y - size.y * (1 - pivot.y)});
}

}  // namespace engine

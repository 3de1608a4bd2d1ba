/*
 * Gives the concrete layout groups their shared steps: choosing the children to lay out, reading
 * the group's size, turning the alignment into fractions and placing one child.
 */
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
    const Transform& transform = ObjectRef().TransformRef();
    children.reserve(transform.ChildCount());
    for (int i = 0; i < transform.ChildCount(); ++i) {
        const SceneObject& child = transform.ChildTransform(i).ObjectRef();
        if (!child.ActiveSelf()) continue;
        const auto* element = child.FindComponent<LayoutElement>();
        // A disabled LayoutElement has no say, so its child is laid out even with ignoreLayout
        // set.
        if (element != nullptr && element->Enabled() && element->ignoreLayout) continue;
        if (auto* rect = child.FindComponent<RectTransform>())
            children.push_back(Ref<RectTransform>::From(rect));
    }
    return children;
}

glm::vec2 LayoutGroup::GroupSize() const {
    Ref<RectTransform> rect = GetSceneObject()->GetComponent<RectTransform>();
    return rect ? rect->Size() : glm::vec2(0, 0);
}

float LayoutGroup::AlignmentX() const {
    // The anchors are listed row by row in threes: MiddleRight is 5, so 5 % 3 = 2 gives 1 across
    // and 5 / 3 = 1 gives 0.5 down.
    return static_cast<float>(static_cast<int>(childAlignment) % 3) / 2;
}

float LayoutGroup::AlignmentY() const {
    return static_cast<float>(static_cast<int>(childAlignment) / 3) / 2;
}

void LayoutGroup::Place(RectTransform& child, const glm::vec2& topLeft, const glm::vec2& size) const {
    const glm::vec2 pivot = child.Pivot();
    // The position is that of the pivot, with y upwards: top-left (10, 20), size (100, 40) and a
    // central pivot give (60, -40).
    child.SetPlacement({0, 1}, size, {topLeft.x + size.x * pivot.x, -topLeft.y - size.y * (1 - pivot.y)});
}

}  // namespace engine

#pragma once

#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/LayoutGroup.h"

namespace engine {

// Stacks the children from the top, `spacing` apart. With childControlHeight each child gets its preferred
// height; with childControlWidth each gets the inner width (childForceExpandWidth) or its preferred width.
class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() = default;

    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;

    float PreferredWidth() const override;
    float PreferredHeight() const override;
    float MinHeight() const override;
    void SetLayout() override;

    std::shared_ptr<Component> Clone() const override { return std::make_shared<VerticalLayoutGroup>(*this); }

private:
    float ChildHeight(const RectTransform& child) const;
    float ChildWidth(const RectTransform& child, float innerWidth) const;
    float StackHeight(float (*height)(const RectTransform&)) const;
};

ENGINE_REGISTER_COMPONENT(VerticalLayoutGroup, "engine.UI.VerticalLayoutGroup")

}  // namespace engine

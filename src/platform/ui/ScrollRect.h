#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// A viewport onto a larger content rectangle. The normalised position per axis runs from 0 (content's
// bottom or left edge at the viewport's) to 1 (top or right edge at the viewport's); when the content is
// no larger than the viewport it reads 1 when the content's lower edge is above the viewport's, else 0.
// The viewport defaults to the scroll rect's own rectangle.
class ScrollRect : public Component {
public:
    ScrollRect() = default;
    ScrollRect(const ScrollRect& other)
        : Component(other),
          horizontal(other.horizontal),
          vertical(other.vertical),
          content_(other.content_),
          viewport_(other.viewport_) {}

    bool horizontal = true;
    bool vertical = true;
    Event<glm::vec2> onValueChanged;

    Ref<RectTransform> Content() const { return content_; }
    void SetContent(Ref<RectTransform> content) { content_ = std::move(content); }
    Ref<RectTransform> Viewport() const { return viewport_; }
    void SetViewport(Ref<RectTransform> viewport) { viewport_ = std::move(viewport); }

    glm::vec2 NormalizedPosition() const;
    // Moves the content; raises onValueChanged when it moved.
    void SetNormalizedPosition(const glm::vec2& position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);

    // Stops any scrolling in progress. The stand-in has no inertia: the content moves only when told.
    void StopMovement() {}

    std::shared_ptr<Component> Clone() const override { return std::make_shared<ScrollRect>(*this); }
    void RemapRefs(const RefRemap& remap) override;

private:
    struct Bounds {
        glm::vec2 min;
        glm::vec2 max;
    };

    Ref<RectTransform> ViewRect() const;
    // The content's rectangle in the viewport's local space.
    Bounds ContentBounds() const;
    Bounds ViewBounds() const;
    float AxisPosition(int axis) const;
    // Returns whether the content moved.
    bool SetAxisPosition(int axis, float value);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
};

ENGINE_REGISTER_COMPONENT(ScrollRect, "engine.UI.ScrollRect")

}  // namespace engine

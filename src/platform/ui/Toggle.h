#pragma once

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"

namespace engine {

// An on/off switch; a click flips it. Its graphic (the check mark) is enabled while it is on.
class Toggle : public Selectable, public PointerClickHandler {
public:
    Toggle() = default;
    Toggle(const Toggle& other) : Selectable(other), isOn_(other.isOn_), graphic_(other.graphic_) {}

    Event<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool isOn);
    void SetIsOnWithoutNotify(bool isOn);
    Ref<Graphic> GetGraphic() const { return graphic_; }
    void SetGraphic(Ref<Graphic> graphic);

    void OnPointerClick(const PointerEventData& eventData) override;
    std::shared_ptr<Component> Clone() const override { return std::make_shared<Toggle>(*this); }
    void RemapRefs(const RefRemap& remap) override { graphic_ = remap(graphic_); }

private:
    void ShowGraphic();

    bool isOn_ = false;
    Ref<Graphic> graphic_;
};

ENGINE_REGISTER_COMPONENT(Toggle, "engine.UI.Toggle")

}  // namespace engine

#pragma once

#include "platform/engine/Engine.h"
#include "platform/ui/PointerHandlers.h"

// A control that raises onPress once in every frame while the pointer holds it down; releasing it or
// leaving it stops the presses.
class ButtonLongPress : public engine::Component,
                        public engine::PointerDownHandler,
                        public engine::PointerUpHandler,
                        public engine::PointerExitHandler {
public:
    ButtonLongPress() = default;
    ButtonLongPress(const ButtonLongPress& other) : engine::Component(other) {}

    engine::Event<> onPress;

    bool IsPressing() const { return _isPressing; }

    void OnPointerDown(const engine::PointerEventData& eventData) override { _isPressing = true; }
    void OnPointerUp(const engine::PointerEventData& eventData) override { _isPressing = false; }
    void OnPointerExit(const engine::PointerEventData& eventData) override { _isPressing = false; }

    std::shared_ptr<engine::Component> Clone() const override {
        return std::make_shared<ButtonLongPress>(*this);
    }

protected:
    void OnFrame(float dt) override;

private:
    bool _isPressing = false;
};

ENGINE_REGISTER_COMPONENT(ButtonLongPress, "ButtonLongPress")

#pragma once

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Event.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"

namespace engine {

// A push button. Listeners of onClick are added by code (RemoveAll takes them all away); a copy starts
// without listeners.
class Button : public Selectable, public PointerClickHandler {
public:
    Button() = default;
    Button(const Button& other) : Selectable(other) {}

    Event<> onClick;

    void OnPointerClick(const PointerEventData& eventData) override;
    std::shared_ptr<Component> Clone() const override { return std::make_shared<Button>(*this); }
};

ENGINE_REGISTER_COMPONENT(Button, "engine.UI.Button")

}  // namespace engine

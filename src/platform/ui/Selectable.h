#pragma once

#include "platform/engine/Component.h"

namespace engine {

// Base of the controls a player operates; a control that is not interactable ignores the pointer.
class Selectable : public Component {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // Active, enabled and interactable.
    bool IsInteractable() const { return interactable_ && IsActiveAndEnabled(); }

protected:
    Selectable() = default;
    Selectable(const Selectable& other) = default;

private:
    bool interactable_ = true;
};

}  // namespace engine

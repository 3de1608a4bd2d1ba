/*
 * Raises onClick for a pointer click while the button is interactable.
 */
#include "platform/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Raise();
}

}  // namespace engine

/*
 * Holds an on/off state and mirrors it in the enabled flag of an optional graphic.
 */
#include "platform/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool isOn) {
    if (isOn == isOn_) return;
    // State and graphic are updated before the event, so a listener reading the toggle sees the
    // new value.
    SetIsOnWithoutNotify(isOn);
    onValueChanged.Raise(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool isOn) {
    isOn_ = isOn;
    ShowGraphic();
}

void Toggle::SetGraphic(Ref<Graphic> graphic) {
    graphic_ = std::move(graphic);
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
    if (graphic_) graphic_->SetEnabled(isOn_);
}

}  // namespace engine

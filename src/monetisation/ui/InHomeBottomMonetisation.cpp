/*
 * Links the decorating screen and the shop's dialogs through the shared bar slot: an opened screen
 * fills the slot with this object, which forwards resume and give-up calls to it.
 */
#include "monetisation/ui/InHomeBottomMonetisation.h"

#include "monetisation/ui/UINoEnoughEnergyController.h"

InHomeBottomMonetisation::~InHomeBottomMonetisation() {
    // The slot is emptied only while it still points here, so a bar filled in later by another
    // object survives.
    if (InHomeBottomBar::Opened() == this) InHomeBottomBar::Fill(nullptr);
}

void InHomeBottomMonetisation::PopupNoEnoughEnergy(uint64_t gem) {
    UINoEnoughEnergyController::Popup(gem);
}

void InHomeBottomMonetisation::SetOpenedScreen(UIInHomeBottomController* screen) {
    _screen = screen ? screen->SelfRef<UIInHomeBottomController>() : engine::Ref<UIInHomeBottomController>();
    if (screen) {
        InHomeBottomBar::Fill(this);
    } else if (InHomeBottomBar::Opened() == this) {
        InHomeBottomBar::Fill(nullptr);
    }
}

void InHomeBottomMonetisation::TryBuyItemOneByOne() {
    if (_screen) _screen->TryBuyItemOneByOne();
}

void InHomeBottomMonetisation::GiveUp() {
    if (_screen) _screen->GiveUp();
}

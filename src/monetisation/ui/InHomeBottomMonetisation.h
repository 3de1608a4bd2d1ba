#pragma once

#include <cstdint>

#include "monetisation/ui/InHomeBottomBar.h"
#include "platform/engine/Ref.h"
#include "screens/decorate/DecoratingMonetisation.h"
#include "screens/decorate/UIInHomeBottomController.h"

// Monetisation's side of the decorating screen: its energy shortage opens the not-enough-energy dialog,
// and while the screen is open it is the bar that the shop's dialogs resume or give up. Main thread only.
class InHomeBottomMonetisation : public DecoratingMonetisation, public InHomeBottomBar {
public:
    ~InHomeBottomMonetisation() override;

    void PopupNoEnoughEnergy(uint64_t gem) override;
    void SetOpenedScreen(UIInHomeBottomController* screen) override;

    void TryBuyItemOneByOne() override;
    void GiveUp() override;

private:
    engine::Ref<UIInHomeBottomController> _screen;
};

#pragma once

#include <cstdint>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"
#include "ui/window/UIWindowController.h"

// The not-enough-energy dialog "UINoEnoughEnergy" (popup tip, layer Tips): offers the missing energy of
// a commit for its gem price, the lobby's voting tab instead of the room, or closing. Buying closes the
// dialog at once; a successful exchange resumes the decorating screen's commit when its bar is open.
class UINoEnoughEnergyController : public UIWindowController {
public:
    static constexpr const char* kWindowName = "UINoEnoughEnergy";

    engine::Ref<engine::Text> _txtContent;
    int64_t _needGem = 0;

    static void Popup(uint64_t gem);

    void SetGem(uint64_t gem);
    // The gem-shortage box, whose OK opens the shop's gem page for the current room.
    void OnGemLack();

    void PrivateAwake() override;

private:
    void OnBuy();
    void OnRating();
};

ENGINE_REGISTER_COMPONENT(UINoEnoughEnergyController, "UINoEnoughEnergyController")

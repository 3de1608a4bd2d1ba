#pragma once

#include "platform/engine/Ref.h"
#include "ui/lobby/UILobbyBottomController.h"

// The lobby bottom bar a page hid while it shows: hidden only when it was open, shown again only when it
// was hidden here.
class HiddenLobbyBottom {
public:
    // Hides the open bottom bar and remembers it; nothing when the bar is not open.
    void Hide();
    // Shows the remembered bar again and forgets it; false when there was none.
    bool Restore();

private:
    engine::Ref<UILobbyBottomController> _bar;
};

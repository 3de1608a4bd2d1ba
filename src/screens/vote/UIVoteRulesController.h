#pragma once

#include "platform/engine/ComponentRegistry.h"
#include "ui/window/UIWindowController.h"

// The voting rules "UIVoteRules" (PopupTip on Tips), opened from the room page's vote mode: "BtnClose" and
// "BtnGo" both close it.
class UIVoteRulesController : public UIWindowController {
public:
    static constexpr const char* kWindowName = "UIVoteRules";

    void PrivateAwake() override;
};

ENGINE_REGISTER_COMPONENT(UIVoteRulesController, "UIVoteRulesController")

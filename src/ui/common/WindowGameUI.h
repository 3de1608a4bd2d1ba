#pragma once

#include <memory>
#include <string>

#include "net/ui/GameUI.h"

// The window framework's side of the UI seam: boxes, hints and the waiting overlay through Global, the
// position through BIGamePositionSearcher, the reward panel and the mail badge through the hooks their
// windows fill.
class WindowGameUI : public GameUI {
public:
    void ShowMsgBox(MsgBox box) override;
    void ShowHint(const std::string& text) override;
    void ShowUIWaiting(Waiting waiting) override;
    void HideUIWaiting() override;
    void PopupRewardPanel(RewardPanel panel) override;
    void SetEmailRedSpot(const MailMap& mails) override;
    BiEventHome::GamePosition GetGamePosition() override;

    // Fills the UI seam and the sound subsystem's clip loader (a sound row's Sound_Name through
    // Global::LoadRes); Uninstall empties the seam again.
    static void Install();
    static void Uninstall();
};

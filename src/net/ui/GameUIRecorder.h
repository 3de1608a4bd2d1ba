#pragma once

#include <string>
#include <vector>

#include "net/ui/GameUI.h"

// What game and net code asked of the UI while no window framework filled the seam: every call is kept,
// callbacks included, so a test can read a box or panel and press its buttons. The position reads
// GAME_POSITION_ONGOING_LIST, as with no window open.
class GameUIRecorder : public GameUI {
public:
    void ShowMsgBox(MsgBox box) override { _msgBoxes.push_back(std::move(box)); }
    void ShowHint(const std::string& text) override { _hints.push_back(text); }
    void ShowUIWaiting(Waiting waiting) override;
    void HideUIWaiting() override;
    void PopupRewardPanel(RewardPanel panel) override { _rewardPanels.push_back(std::move(panel)); }
    void SetEmailRedSpot(const MailMap& mails) override { _emailRedSpots.push_back(mails.Keys()); }
    BiEventHome::GamePosition GetGamePosition() override { return BiEventHome::GAME_POSITION_ONGOING_LIST; }

    const std::vector<MsgBox>& MsgBoxes() const { return _msgBoxes; }
    const std::vector<std::string>& Hints() const { return _hints; }
    const std::vector<RewardPanel>& RewardPanels() const { return _rewardPanels; }
    // The mail ids of each badge refresh, in the cache's order.
    const std::vector<std::vector<std::string>>& EmailRedSpots() const { return _emailRedSpots; }
    // The overlay now shown, if any, and how often one was asked for.
    const Waiting* CurrentWaiting() const { return _waitingShown ? &_waiting : nullptr; }
    int WaitingRequests() const { return _waitingRequests; }

    void Clear();

private:
    std::vector<MsgBox> _msgBoxes;
    std::vector<std::string> _hints;
    std::vector<RewardPanel> _rewardPanels;
    std::vector<std::vector<std::string>> _emailRedSpots;
    Waiting _waiting;
    bool _waitingShown = false;
    int _waitingRequests = 0;
};

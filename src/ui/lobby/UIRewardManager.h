#pragma once

#include <deque>
#include <functional>
#include <string>

#include "framework/utils/AwardItem.h"
#include "ui/lobby/RewardUIData.h"

// Shows queued reward panels one after another: confirming one opens the next; confirming the last runs
// the last caller's completion once. One instance for the whole run. Main thread only.
class UIRewardManager {
public:
    using Callback = std::function<void()>;

    static UIRewardManager& Instance();

    // Queues one panel; nothing is shown until PopSort. `onLastOneClickSure` replaces the earlier one.
    void AddUI(const AwardItem& item, Callback onClickSure, Callback onClickBtnAds, Callback onLastOneClickSure,
               const std::string& title, const std::string& msg, const std::string& btnText, bool showAdsBtn,
               const std::string& vadsAward, RewardType rewardType);
    // Shows the next queued panel; on an empty queue runs the completion, then forgets it.
    void PopSort();

    std::deque<RewardUIData> _queueUI;
    Callback _onLastOneClickSure;

private:
    Callback ThenPopSort(Callback action);
};

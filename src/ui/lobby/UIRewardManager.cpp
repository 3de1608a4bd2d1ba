/*
 * Panels advance themselves: AddUI wraps both button actions so that running either one ends in
 * PopSort, and an outside PopSort call starts the chain.
 */
#include "ui/lobby/UIRewardManager.h"

UIRewardManager& UIRewardManager::Instance() {
    static UIRewardManager instance;
    return instance;
}

void UIRewardManager::AddUI(const AwardItem& item, Callback onClickSure, Callback onClickBtnAds,
                            Callback onLastOneClickSure, const std::string& title, const std::string& msg,
                            const std::string& btnText, bool showAdsBtn, const std::string& vadsAward,
                            RewardType) {
    // One slot serves the whole queue, so passing an empty completion also clears the one an
    // earlier call left.
    _onLastOneClickSure = std::move(onLastOneClickSure);
    _queueUI.emplace_back(item, ThenPopSort(std::move(onClickSure)), ThenPopSort(std::move(onClickBtnAds)), title,
                          msg, btnText, showAdsBtn, vadsAward);
}

UIRewardManager::Callback UIRewardManager::ThenPopSort(Callback action) {
    return [this, action = std::move(action)] {
        // The action runs first, so panels it queues are already waiting when PopSort decides
        // whether the queue is empty.
        if (action) action();
        PopSort();
    };
}

void UIRewardManager::PopSort() {
    if (_queueUI.empty()) {
        // Run once: a later caller's empty queue must not run an earlier caller's completion.
        const Callback last = std::move(_onLastOneClickSure);
        _onLastOneClickSure = nullptr;
        if (last) last();
        return;
    }
    // The entry leaves the queue before its panel is created, so creation may change the queue
    // without touching the entry in use.
    const RewardUIData next = std::move(_queueUI.front());
    _queueUI.pop_front();
    next.CreateUIReward();
}

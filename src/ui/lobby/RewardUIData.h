#pragma once

#include <functional>
#include <string>

#include "framework/utils/AwardItem.h"

// One queued reward panel: the values UIPublicRewardPanelController::Popup is called with.
class RewardUIData {
public:
    using Callback = std::function<void()>;

    RewardUIData(AwardItem item, Callback onClickSure, Callback onClickBtnAds, std::string title, std::string msg,
                 std::string btnText, bool showAdsBtn, std::string vadsAward);

    void CreateUIReward() const;

    AwardItem _item;
    Callback _onClickSure;
    Callback _onClickBtnAds;
    std::string _title;
    std::string _msg;
    std::string _btnText;
    bool _showAdsBtn = false;
    // "cur,{id},{count}" or empty.
    std::string _vadsAward;
};

/*
 * Takes the arguments of one reward popup by value and moves them into members, so that the panel
 * can be raised later, when the caller's own values are gone.
 */
#include "ui/lobby/RewardUIData.h"

#include "ui/lobby/UIPublicRewardPanelController.h"

RewardUIData::RewardUIData(AwardItem item, Callback onClickSure, Callback onClickBtnAds, std::string title,
                           std::string msg, std::string btnText, bool showAdsBtn, std::string vadsAward)
    : _item(item),
      _onClickSure(std::move(onClickSure)),
      _onClickBtnAds(std::move(onClickBtnAds)),
      _title(std::move(title)),
      _msg(std::move(msg)),
      _btnText(std::move(btnText)),
      _showAdsBtn(showAdsBtn),
      _vadsAward(std::move(vadsAward)) {}

// Passes the members on unchanged, so a repeated call asks for the same panel again.
void RewardUIData::CreateUIReward() const {
    UIPublicRewardPanelController::Popup(_item, _onClickSure, _onClickBtnAds, _title, _msg, _btnText, _showAdsBtn,
                                         _vadsAward);
}

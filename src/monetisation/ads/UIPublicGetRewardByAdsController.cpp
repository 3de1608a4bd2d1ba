/*
 * Offers an item in a popup and, on request, closes the popup and asks the ad subsystem for a
 * video. PrivateAwake binds labels and buttons, OnOpenWindow reads the item id and starts its
 * picture, and Open fills in the rest on the window it gets back.
 */
#include "monetisation/ads/UIPublicGetRewardByAdsController.h"

#include "monetisation/ads/AdsSubsystem.h"
#include "monetisation/ads/RewardByAdsPicture.h"
#include "ui/window/UIManager.h"

void UIPublicGetRewardByAdsController::Open(GamePosition pos, int32_t itemId, const std::string& title,
                                            const std::string& content, const std::string& tips,
                                            const std::string& btnText, std::function<void()> onFinishedWatchAds) {
    // Only the item id travels as a window argument. The texts are written right after the call,
    // so the labels must be bound by then: SetText skips a null one.
    const auto window = UIManager::Instance()
                            ->OpenWindow(kWindowName, UIWindowType::PopupTip, UIWindowLayer::Tips,
                                         UIWindowArgs::Of(itemId))
                            .As<UIPublicGetRewardByAdsController>();
    if (!window) return;
    window->_onFinishedWatchAds = std::move(onFinishedWatchAds);
    window->_pos = pos;
    SetText(window->_txtTitle, title);
    SetText(window->_txtContent, content);
    SetText(window->_txtTips, tips);
    SetText(window->_txtBtnVideo, btnText);
}

void UIPublicGetRewardByAdsController::PrivateAwake() {
    _txtTitle = GetItem<engine::Text>("TxtTitle");
    _txtContent = GetItem<engine::Text>("DescriptionText1");
    _txtTips = GetItem<engine::Text>("DescriptionText2");
    _txtBtnVideo = GetItem<engine::Text>("GetButton/Text");
    _targetPropImage = GetItem<engine::Image>("TargetPropImage");
    const auto self = SelfRef<UIPublicGetRewardByAdsController>();
    _btnVideo = BindEvent("GetButton", [self](auto) {
        if (self) self->BtnVideo_Click();
    });
    _btnClose = BindEvent("BtnClose", [self](auto) {
        if (self) self->BtnClose_Click();
    });
}

void UIPublicGetRewardByAdsController::OnOpenWindow(const UIWindowArgs& objs) {
    const int32_t* itemId = objs.Get<int32_t>(0);
    // Without an id the picture lookup runs with 0.
    _itemId = itemId ? *itemId : 0;
    _picture = LoadRewardByAdsPicture(_targetPropImage, _itemId);
}

void UIPublicGetRewardByAdsController::BtnVideo_Click() {
    // Placement and callback are copied first, because closing destroys the window and its members
    // must not be read afterwards. The lambda below holds its own copy for the same reason.
    const GamePosition pos = _pos;
    std::function<void()> onFinished = _onFinishedWatchAds;
    CloseWindowWithinUIMgr(true);
    if (!AdsSubsystem::Instance) return;
    AdsSubsystem::Instance->TryShowRewardedVideo(pos, [onFinished] {
        if (onFinished) onFinished();
    });
}

void UIPublicGetRewardByAdsController::BtnClose_Click() {
    CloseWindowWithinUIMgr(true);
}

void UIPublicGetRewardByAdsController::SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

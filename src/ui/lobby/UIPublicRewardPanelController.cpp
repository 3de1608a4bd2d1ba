/*
 * Shows an award in a popup and, once the player leaves it, flies the award's picture away and
 * runs the caller's callbacks. Popup opens the window and Init fills it; the global hooks let
 * other layers do the same. The confirm, advert and close buttons all end in Finish, which closes
 * the window, calls the sure callback and then starts the flight. The landing starts the top bar's
 * count and, after the advert button, runs the advert callback. The window is destroyed partway
 * through, so Finish works on copies.
 */
#include "ui/lobby/UIPublicRewardPanelController.h"

#include "assets/LocaleConfigManager.h"
#include "framework/utils/StringUtils.h"
#include "ui/common/Global.h"
#include "ui/window/UIManager.h"

engine::Ref<UIPublicRewardPanelController> UIPublicRewardPanelController::Open() {
    return UIManager::Instance()
        ->OpenWindow(kWindowName, UIWindowType::PopupTip, UIWindowLayer::Tips)
        .As<UIPublicRewardPanelController>();
}

void UIPublicRewardPanelController::Popup(const std::optional<AwardItem>& awardItem, Callback onClickSure,
                                          Callback onClickBtnAds, const std::string& title, const std::string& msg,
                                          const std::string& btnText, bool showAdsBtn,
                                          const std::string& vadsAward) {
    const engine::Ref<UIPublicRewardPanelController> panel = Open();
    if (!panel || !awardItem) return;
    panel->Init(*awardItem, std::move(onClickSure), title, msg, btnText);
    panel->_btnAdsCall = std::move(onClickBtnAds);
    // One of the two buttons is shown and the other hidden. OnConfirm later reads the state of
    // BtnAds to learn which of them the player had.
    if (panel->BtnAds) panel->BtnAds->SetActive(showAdsBtn);
    if (panel->BtnSure) panel->BtnSure->SetActive(!showAdsBtn);
    // Stored before SetVadsTexts, which takes the award text from this field.
    panel->_strVadsReward = vadsAward;
    panel->SetVadsTexts();
}

void UIPublicRewardPanelController::Popup(const std::vector<AwardItem>& items, Callback onClickSure,
                                          const std::string& title, const std::string& msg,
                                          const std::string& btnText, bool showBtnClose) {
    const engine::Ref<UIPublicRewardPanelController> panel = Open();
    if (!panel || items.empty()) return;
    // The panel has room for one award, so a list of three shows only its first. This form sets no
    // advert callback.
    panel->Init(items.front(), std::move(onClickSure), title, msg, btnText);
    if (panel->BtnClose) panel->BtnClose->SetActive(showBtnClose);
}

void UIPublicRewardPanelController::InstallHooks() {
    GlobalHooks& hooks = Global::Hooks();
    hooks.publicRewardPanelPopup = [](const AwardItem& award, Callback onConfirm, Callback onVideo,
                                      const std::string& title, const std::string& text, const std::string& btnText,
                                      bool showVideo, const std::string& videoAwardText) {
        Popup(award, std::move(onConfirm), std::move(onVideo), title, text, btnText, showVideo, videoAwardText);
    };
    hooks.rewardPanelPopup = [](const std::vector<AwardItem>& awards, Callback onClickSure, const std::string& title,
                                const std::string& msg, const std::string& btnText, bool showBtnClose) {
        Popup(awards, std::move(onClickSure), title, msg, btnText, showBtnClose);
    };
    hooks.rewardListPanelPopup = [](GameUI::RewardPanel panel) {
        // The panel description arrives by value, so its callback can be moved out. If parsing
        // yields no awards, Popup returns before Init.
        Popup(AwardItem::Parse(panel.items), std::move(panel.onClickSure), panel.title, panel.msg, panel.btnText,
              panel.showBtnClose);
    };
}

void UIPublicRewardPanelController::UninstallHooks() {
    GlobalHooks& hooks = Global::Hooks();
    hooks.publicRewardPanelPopup = nullptr;
    hooks.rewardPanelPopup = nullptr;
    hooks.rewardListPanelPopup = nullptr;
}

void UIPublicRewardPanelController::Init(const AwardItem& award, Callback sureCall, const std::string& title,
                                         const std::string& msg, const std::string& btnText) {
    SetLocalised(_txtTitle, title);
    SetLocalised(_txtMsg, msg);
    SetLocalised(_txtOk, btnText);
    // The two holders exclude each other: an ITEM award appears in _rewardFurniture, any other
    // type in _goAward.
    const bool isItem = award.type == ITEM;
    if (_rewardFurniture) _rewardFurniture->SetActive(isItem);
    if (_goAward) _goAward->SetActive(!isItem);
    // The previous view is disposed of before a new one takes its place, so filling the panel
    // twice leaves no old view behind.
    if (_uiAwardItem) _uiAwardItem->Dispose();
    // Only the view for other types is given an "Amount" node; the ITEM view gets an empty name
    // there.
    _uiAwardItem = isItem ? std::make_unique<UIAwardItem>(_rewardFurniture, "IconImage", "", "")
                          : std::make_unique<UIAwardItem>(_goAward, "IconImage", "", "Amount");
    _sureCall = std::move(sureCall);
    _uiAwardItem->SetAward(award, UIAwardItem::ValueTextFormat::PlusNumber, true);
}

// An empty key leaves the text as it stands, so a caller can pass "" to keep the wording already
// on the panel.
void UIPublicRewardPanelController::SetLocalised(const engine::Ref<engine::Text>& text, const std::string& key) {
    if (key.empty() || !text) return;
    text->SetText(LocaleConfigManager::Registered().GetLocalizedString(key));
}

void UIPublicRewardPanelController::SetVadsTexts() {
    // Without an advert award, the button keeps its present text and picture.
    if (_strVadsReward.empty()) return;
    const AwardItem award = StringUtils::StringToAward(_strVadsReward);
    if (_txtVads) {
        // The count goes into the localised pattern as plain digits: an award of 50 passes "50".
        // The award's id only chooses the picture below.
        _txtVads->SetText(LocaleConfigManager::Registered().GetLocalizedStringWithFormat(
            kVadsButtonKey, std::to_string(award.count)));
    }
    if (_imageVads) _imageVads->SetSprite(Global::GetCurrencyRes(static_cast<uint32_t>(award.id), false));
}

void UIPublicRewardPanelController::PrivateAwake() {
    BtnSure = BindEvent("BtnSure", [self = SelfRef<UIPublicRewardPanelController>()](auto) {
        if (self) self->OnConfirm();
    });
    // Shares OnConfirm with BtnSure; the visible button, not the handler, decides what follows.
    BtnAds = BindEvent("BtnAds", [self = SelfRef<UIPublicRewardPanelController>()](auto) {
        if (self) self->OnConfirm();
    });
    BtnClose = BindEvent("BtnClose", [self = SelfRef<UIPublicRewardPanelController>()](auto) {
        if (self) self->OnClose();
    });
    // "Text" and "Image" are searched for under BtnAds, so BtnAds has to be bound first.
    _txtVads = GetItem<engine::Text>("Text", BtnAds);
    _imageVads = GetItem<engine::Image>("Image", BtnAds);
    _goAward = GetItem("RewardSimple");
    _rewardFurniture = GetItem("RewardFurniture");
    _txtTitle = GetItem<engine::Text>("TxtTitle");
    _txtMsg = GetItem<engine::Text>("TxtContent");
    _txtOk = GetItem<engine::Text>("BtnSure/Text");
}

// Closing the window with destruction can lead here, which is why Finish reads the award view
// before it closes.
void UIPublicRewardPanelController::OnDestroy() {
    if (_uiAwardItem) _uiAwardItem->Dispose();
}

// With the advert button showing, its callback is passed on to run after the flight; otherwise
// nothing extra follows the landing. The sure callback runs in both cases.
void UIPublicRewardPanelController::OnConfirm() {
    const bool showedAds = BtnAds && BtnAds->ActiveSelf();
    Finish(showedAds ? _btnAdsCall : nullptr);
}

// Closing still accepts the award: the sure callback and the flight happen as usual, and only the
// advert callback is left out.
void UIPublicRewardPanelController::OnClose() {
    Finish(nullptr);
}

void UIPublicRewardPanelController::Finish(Callback afterFlight) {
    // Everything the flight needs is taken first: the panel and its fields go with the close.
    const Callback sure = _sureCall;
    const engine::Ref<engine::SceneObject> icon = _uiAwardItem ? _uiAwardItem->GetImage() : nullptr;
    const int32_t awardId = _uiAwardItem ? _uiAwardItem->Award().id : 0;
    CloseWindowWithinUIMgr(true);
    // Runs after the close, so a window opened by this callback is not affected by it.
    if (sure) sure();
    // The animation hook is handed only the objects, so the award's id travels with the picture as
    // its name.
    if (icon) icon->SetName(std::to_string(awardId));
    // Captures the advert callback and nothing of the panel, which is gone by the time the flight
    // lands. The top bar's count is started before that callback runs.
    const auto landed = [afterFlight = std::move(afterFlight)] {
        if (Global::Hooks().lobbyTopCountUp) Global::Hooks().lobbyTopCountUp();
        if (afterFlight) afterFlight();
    };
    const GlobalHooks& hooks = Global::Hooks();
    // With no animation hook the landing happens at once, so the count and the advert callback are
    // not lost.
    if (!hooks.createUIAnimation) return landed();
    std::vector<engine::Ref<engine::SceneObject>> icons;
    if (icon) icons.push_back(icon);
    // Called even without a picture, then with an empty list, so that the landing step is still
    // handed over.
    hooks.createUIAnimation(std::move(icons), nullptr, landed);
}

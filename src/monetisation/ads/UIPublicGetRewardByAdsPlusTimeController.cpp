/*
 * Shows an item with its picture and a count that steps up by one after a short delay. Open packs
 * its values into window arguments and OnOpenWindow reads them back by position, so the order must
 * stay the same in both.
 */
#include "monetisation/ads/UIPublicGetRewardByAdsPlusTimeController.h"

#include "assets/LocaleConfigManager.h"
#include "game/player/CachedItemData.h"
#include "game/player/UserData.h"
#include "monetisation/ads/RewardByAdsPicture.h"
#include "ui/window/UIManager.h"

namespace {

template <class T>
engine::Ref<T> ComponentAt(const engine::Ref<engine::SceneObject>& object) {
    // A child that is not found gives an empty reference, which the users test before writing to
    // it.
    return object ? object->GetComponent<T>() : engine::Ref<T>();
}

std::string Localized(const std::string& text) {
    return LocaleConfigManager::Instance ? LocaleConfigManager::Instance->GetLocalizedString(text) : text;
}

}  // namespace

void UIPublicGetRewardByAdsPlusTimeController::Open(int32_t itemId, bool showAmont, bool showVidoSign,
                                                    const std::string& txtTitle, const std::string& txtContent) {
    UIManager::Instance()->OpenWindow(kWindowName, UIWindowType::PopupTip, UIWindowLayer::Tips,
                                      UIWindowArgs::Of(itemId, showAmont, showVidoSign, txtTitle, txtContent));
}

void UIPublicGetRewardByAdsPlusTimeController::PrivateAwake() {
    TxtTitle = ComponentAt<engine::Text>(FindObj("TxtTitle"));
    DescriptionText = ComponentAt<engine::Text>(FindObj("DescriptionText"));
    TxtAmont = ComponentAt<engine::Text>(FindObj("AmontBg/TxtAmont"));
    AmontBg = FindObj("AmontBg");
    AdsBg = FindObj("AdsBg");
    TargetPropImage = ComponentAt<engine::Image>(FindObj("TargetPropImage"));
    const auto self = SelfRef<UIPublicGetRewardByAdsPlusTimeController>();
    const auto close = [self](auto) {
        // The window survives closing, so OnOpenWindow has to set again whatever an earlier
        // opening left behind.
        if (self) self->CloseWindowWithinUIMgr(false);
    };
    BtnSure = BindEvent("BtnSure", close);
    BtnClose = BindEvent("BtnClose", close);
}

void UIPublicGetRewardByAdsPlusTimeController::OnOpenWindow(const UIWindowArgs& objs) {
    const int32_t* itemId = objs.Get<int32_t>(0);
    const int32_t id = itemId ? *itemId : 0;
    _goods = CachedItemData::Instance().GetGoodsById(id);
    // The positions are those of Open: 1 count background, 2 video sign, 3 title, 4 content. A
    // missing flag hides its object.
    if (AmontBg) AmontBg->SetActive(objs.Bool(1).value_or(false));
    if (AdsBg) AdsBg->SetActive(objs.Bool(2).value_or(false));
    if (TxtTitle) TxtTitle->SetText(Localized(objs.Text(3).value_or("")));
    if (DescriptionText) DescriptionText->SetText(Localized(objs.Text(4).value_or("")));
    _picture = LoadRewardByAdsPicture(TargetPropImage, id);
    const int32_t owned = UserData::Instance ? UserData::Instance->GetItemOwnedCount(id) : 0;
    // With 5 owned the label starts at 4 and the routine sets it to 5.
    if (TxtAmont) TxtAmont->SetText(std::to_string(owned - 1));
    // A routine left from an earlier opening could otherwise write its old count over the new one.
    StopRoutine(_countUp);
    _countUp = StartRoutine(CountUp(TxtAmont, owned));
}

// Static and with parameters by value, so that after the wait it works on its own copies and not
// on the window.
engine::Routine UIPublicGetRewardByAdsPlusTimeController::CountUp(engine::Ref<engine::Text> label, int32_t owned) {
    co_await engine::Seconds{kCountUpDelay};
    if (label) label->SetText(std::to_string(owned));
}

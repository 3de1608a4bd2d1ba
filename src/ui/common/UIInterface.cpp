/*
 * Opens single prompt windows on request and hands out the reward for linking Facebook. The three
 * simple prompts share ShowPopupDirectly, which opens a window by name and fills in the popup data
 * that a queue would otherwise supply. Promotion packs and the reward panel depend on functions in
 * Global::Hooks(), and while such a function is not set the call opens nothing. Texts are passed
 * as "&key." names or looked up through LocaleConfigManager.
 */
#include "ui/common/UIInterface.h"

#include "assets/LocaleConfigManager.h"
#include "assets/tables/TableManager.h"
#include "assets/tables/rows/TableMixConfig.h"
#include "framework/DebugUtil.h"
#include "framework/device/MirelNativeBridge.h"
#include "framework/utils/StringUtils.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "ui/common/Global.h"
#include "ui/contactus/UIContactUsController.h"
#include "ui/dialogs/UIMsgBoxController.h"
#include "ui/popup/UIPopupBase.h"
#include "ui/prompts/UIBindFaceBookController.h"
#include "ui/prompts/UILikeUsController.h"
#include "ui/prompts/UIRateUsController.h"
#include "ui/window/UIManager.h"

namespace {

constexpr const char* kLevelPackWindow = "UIPromotionPackLevelPanel";
constexpr const char* kTimePackWindow = "UIPromotionPackTimePanel";

}  // namespace

UIInterface& UIInterface::Instance() {
    static UIInterface instance;
    return instance;
}

void UIInterface::ShowPopupDirectly(const std::string& windowName, PopupSubSystem::PopupType type) {
    const engine::Ref<UIPopupBase> window =
        UIManager::Instance()->OpenWindow(windowName, UIWindowType::PopupTip, UIWindowLayer::Tips).As<UIPopupBase>();
    // Null when the window did not open or is not a UIPopupBase; there is then nothing to fill in.
    if (!window) return;
    window->MarkAutoPopup(false);
    // The type is the one part that varies here; the zeros, the pack kind and the null second
    // argument are the same for all three prompts.
    window->SetPopupInfo({type, 0, 0, PromotionPack::PackType::Conditional}, nullptr);
}

void UIInterface::ShowRateUsUI() {
    ShowPopupDirectly(UIRateUsController::kWindowName, PopupSubSystem::PopupType::RateUs);
}

void UIInterface::ShowLikeUsUI() {
    ShowPopupDirectly(UILikeUsController::kWindowName, PopupSubSystem::PopupType::LikeUs);
}

void UIInterface::ShowBindFaceBook() {
    ShowPopupDirectly(UIBindFaceBookController::kWindowName, PopupSubSystem::PopupType::BindFacebook);
}

void UIInterface::ShowContactUS(bool isAuto) {
    UIContactUsController::Popup(isAuto);
}

engine::Ref<UIWindow> UIInterface::ShowPromotionPack(PromotionPack::PackType type) {
    UIManager& manager = *UIManager::Instance();
    const char* windowName = nullptr;
    if (type == PromotionPack::PackType::Activity) {
        // The level pack window takes precedence: while the manager has it, an activity pack is
        // refused before the hook is even asked. The check does not work the other way round, so a
        // conditional pack opens whatever the time pack window does.
        if (manager.GetUIWindow<UIWindow>(kLevelPackWindow)) return {};
        windowName = kTimePackWindow;
    } else if (type == PromotionPack::PackType::Conditional) {
        windowName = kLevelPackWindow;
    } else {
        // Reached by a value outside the two enumerators, such as one cast from a number.
        return {};
    }
    const auto& current = Global::Hooks().currentPromotionPack;
    std::shared_ptr<PromotionPack> pack = current ? current(type) : nullptr;
    // An unset hook and a hook that finds no pack end alike: the window is not opened, so it never
    // has to deal with a missing pack.
    if (!pack) return {};
    return manager.OpenWindow(windowName, UIWindowType::PopupTip, UIWindowLayer::Tips, UIWindowArgs::Of(pack));
}

void UIInterface::ShowNoWifiTipPanel(Callback) {
    Global::ShowMsgBox("&key.UI_NTWORKXNET_TItle", "&key.UI_NTWORKXNET_Content", UIMsgBoxController::COMMON_BUTTON_OK,
                       nullptr, true, nullptr, true);
}

void UIInterface::ShowToFacebookAwardsUI() {
    const auto storage = MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>();
    if (!storage) return;
    StorageCommonData& common = storage->CommonData();
    // The flag in the save data makes this a one-time reward: the first call sets it and goes on,
    // and later calls log and stop here.
    if (common.ConnectFacebook()) {
        MirelSDK::DebugUtil::Log("facebook：已经绑定过fb {0}", common.ConnectFacebook());
        return;
    }
    common.ConnectFacebook(true);
    const auto mix = MirelSDK::TableManager::Instance()->GetTableByID<TableMixConfig>(1);
    if (!mix || !Global::Hooks().rewardPanelPopup) return;
    Global::Hooks().rewardPanelPopup(StringUtils::StringToAwards(mix->LinkFBReward), nullptr, "", "", "", false);
}

void UIInterface::RateUsIOS() {
    const auto mix = MirelSDK::TableManager::Instance()->GetTableByID<TableMixConfig>(1);
    const LocaleConfigManager& locale = LocaleConfigManager::Registered();
    MirelSDK::MirelNativeBridge::ShowRateUsViewController(
        mix ? mix->APPStoreURL : "", locale.GetLocalizedString("&key.UI_RATEUS_POPUP_Title"),
        locale.GetLocalizedString("&key.UI_RATEUS_POPUP_Content"),
        locale.GetLocalizedString("&key.UI_RATEUS_POPUP_BUTTON_Rating"),
        locale.GetLocalizedString("&key.UI_RATEUS_POPUP_BUTTON_Later"),
        locale.GetLocalizedString("&key.UI_RATEUS_POPUP_BUTTON_NoRating"), "GameRoot");
}

/*
 * Waking binds the like button to OnLike and the close button to the shared dismissal. OnLike does
 * its work in one pass and leaves two things pending: the server's answer and the delayed closing.
 * The answer goes to a static handler that needs no window, and the timer holds a Ref that it
 * tests. A granted reward is reported to analytics, while a refused one brings up a message box.
 */
#include "ui/prompts/UILikeUsController.h"

#include <string>

#include "analytics/BIBase.h"
#include "analytics/BIItemChangeReason.h"
#include "assets/tables/rows/TableMixConfig.h"
#include "framework/DebugUtil.h"
#include "framework/GamePauseManager.h"
#include "framework/device/MirelNativeBridge.h"
#include "framework/timing/TimeSheduler.h"
#include "framework/utils/StringUtils.h"
#include "game/DataVisiter.h"
#include "game/commands/ServerCMD.h"
#include "game/player/UserData.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "platform/engine/Application.h"
#include "ui/common/Global.h"
#include "ui/dialogs/UIMsgBoxController.h"

namespace {

// Null while there is no DataVisiter; callers then fall back to empty strings.
const TableMixConfig* MixConfig() {
    return DataVisiter::Instance ? DataVisiter::Instance->GetTableMixConfig() : nullptr;
}

// The like reward as an item change: amount, the balance before it, and an item's furniture type.
void ReportLikeReward() {
    const TableMixConfig* mix = MixConfig();
    const AwardItem award = StringUtils::StringToAward(mix ? mix->LikeFBReward : "");
    const auto id = static_cast<int32_t>(award.id);
    int64_t balance = 0;
    if (UserData::Instance) {
        // Currencies and items are counted in different places, so the id decides which balance is
        // read.
        balance = Global::IsCurrency(id) ? UserData::Instance->getRes(id)
                                         : UserData::Instance->GetItemOwnedCount(id);
    }
    // The balance read above is taken to include the reward already, so the amount is subtracted:
    // 110 held after a reward of 10 is reported as 100.
    BIItemChangeReason::SetData(
        BiEventHome::ITEM_CHANGE_REASON_LIKE_US, BiEventHome::GAME_POSITION_NONE, BIBase::GetBiItemType(id),
        award.count, static_cast<uint64_t>(balance - award.count), 0, BIBase::FunitureTypeByItemId(id), 0);
}

}  // namespace

UILikeUsController::UILikeUsController()
    : UIPromptWindow(PopupSubSystem::PopupType::LikeUs, BiEventHome::GAME_EVENT_LIKE_US_POP,
                     BiEventHome::GAME_EVENT_LIKE_US_LATER) {}

void UILikeUsController::PrivateAwake() {
    BindEvent("btn_likeus/GreenImage", [self = SelfRef<UILikeUsController>()](auto) {
        if (self) self->OnLike();
    });
    AwakePrompt("BaseBoard/CloseButton");
}

void UILikeUsController::OnLike() {
    // The window stays open for kClosingDelay after the tap, so the button can be hit again; the
    // flag prevents a second page and a second award request.
    if (_liked) return;
    _liked = true;
    SendEvent(BiEventHome::GAME_EVENT_LIKE_US_LIKE);
    OpenPage();
    if (const auto save = MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>())
        save->CommonData().LikeUs(true);
    // Finished is told _popupType, which the constructor sets and a queue entry may overwrite
    // through SetPopupInfo.
    if (PopupSubSystem::Instance) PopupSubSystem::Instance->Finished(_popupType);
    ServerCMD::RequestAward(LIKE_FB, &UILikeUsController::OnLikeReward);
    // The player may dismiss the window before the timer fires, so the Ref is tested instead of
    // capturing this.
    MirelSDK::TimeSheduler::Schedule(kClosingDelay, [self = SelfRef<UILikeUsController>()] {
        if (self) self->CloseDestroying();
    });
}

void UILikeUsController::OpenPage() {
    const TableMixConfig* mix = MixConfig();
    const std::string address = mix ? mix->FacebookURL : "";
    const std::string pageId = mix ? mix->FacebookPageId : "";
    if (address.empty() || pageId.empty()) MirelSDK::DebugUtil::Log("facebookURL or facebookPageId is null");
    if (MirelSDK::MirelNativeBridge::IsFacebookInstalled()) {
        MirelSDK::DebugUtil::Log("facebook is installed");
        // Registered before the switch to the other app, so the reason is in place when the game
        // loses the foreground. The browser branch registers none.
        if (GamePauseManager::Instance)
            GamePauseManager::Instance->RegisterPauseReason(GamePauseManager::PauseReasonMask::LikeUs);
        MirelSDK::MirelNativeBridge::OpenFacebookAndroid(address, pageId);
    } else {
        MirelSDK::DebugUtil::Log("facebook is not installed");
        engine::Application::OpenURL(address);
    }
}

void UILikeUsController::OnLikeReward(bool success) {
    // Nothing is granted here; success only leads to the analytics report.
    if (success) return ReportLikeReward();
    Global::ShowMsgBox(UIMsgBoxController::COMMON_TITLE_FAINED, "&key.UI_POPUP_REWARDS_FAILED_Content",
                       UIMsgBoxController::COMMON_BUTTON_OK, nullptr, true, nullptr, true);
}

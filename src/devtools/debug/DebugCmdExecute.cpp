/*
 * Turns a command name and a span of integers into a call on the game's subsystems. Find looks the
 * name up in a table whose entries were wrapped by Taking, so functions with no parameter, a
 * signed one or an unsigned one share one signature. The commands pass the work on to the
 * managers, to the server through ServerCMD, or to the guide list in the save. Several finish
 * after they have returned: in a server reply, a message box button or a routine. The two room
 * toggles remember the state last asked for and do not read it back from the room.
 */
#include "devtools/debug/DebugCmdExecute.h"

#include <algorithm>
#include <any>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "assets/NewDecoAssetManager.h"
#include "assets/tables/TableManager.h"
#include "assets/tables/rows/TableGuide.h"
#include "devtools/debug/UICameraDebugController.h"
#include "framework/GlobalData.h"
#include "framework/Main.h"
#include "framework/RenderTextureFactory.h"
#include "framework/RoutineManager.h"
#include "game/RoomManager.h"
#include "game/cache/CachedDataRoomList.h"
#include "game/commands/ServerCMD.h"
#include "game/player/UserData.h"
#include "game/player/UserUtils.h"
#include "monetisation/IAPSubSystem.h"
#include "monetisation/PromotionPackSubSystem.h"
#include "monetisation/ads/AdsSubsystem.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/prefs/SecureStore.h"
#include "ui/PopupSubSystem.h"
#include "ui/common/Global.h"
#include "ui/common/UIInterface.h"
#include "ui/window/UIManager.h"

namespace {

// UICameraDebugController.cpp holds its own copy of this window name, so a rename has to change
// both.
constexpr const char* kDecoratingScreen = "UIInHomeBottom";

int32_t ValueAt(DebugCmdExecute::Values values, std::size_t index) {
    // The bounds test comes first because indexing a span past its end is undefined behaviour.
    // With one value passed, index 0 gives that value and index 1 gives 0.
    return index < values.size() ? values[index] : 0;
}

// The overload is picked by the parameter type of the function passed in, so a table entry needs
// no cast. This one drops the values altogether.
DebugCmdExecute::Command Taking(void (*command)()) {
    return [command](DebugCmdExecute::Values) { command(); };
}
DebugCmdExecute::Command Taking(void (*command)(int32_t)) {
    return [command](DebugCmdExecute::Values values) { command(ValueAt(values, 0)); };
}
DebugCmdExecute::Command Taking(void (*command)(uint32_t)) {
    // The cast wraps modulo 2^32, so a passed -1 reaches the command as 4294967295.
    return [command](DebugCmdExecute::Values values) { command(static_cast<uint32_t>(ValueAt(values, 0))); };
}

// A reload's box, once its list has arrived.
ServerCMD::Recall ReloadedBox(const char* content) {
    // The lambda keeps the bare pointer and reads it only when the reply comes, so the text must
    // outlive the request, as a string literal does. A reply without data shows no box.
    return [content](const std::any& serverData) {
        if (serverData.has_value()) Global::ShowMsgBox("Gm", content, "确定", nullptr, true, nullptr, true);
    };
}

// The result refers to the list inside the save, so adding or clearing through it changes the
// stored steps themselves. A missing storage has to throw, since a reference cannot stand for
// "none".
MirelSDK::StorageList<int32_t>& SavedGuideSteps() {
    const auto storage = MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>();
    if (!storage) throw std::logic_error("the save is not ready");
    return storage->Guide().GuideStepListNew();
}

void BuyCurrentPack(PromotionPack::PackType type) {
    PromotionPackSubSystem& packs = PromotionPackSubSystem::Registered();
    // With no current pack of this type nothing is bought. Otherwise the shop id is taken from the
    // pack just found, so the type and the id describe the same pack.
    if (const std::shared_ptr<PromotionPack> pack = packs.CurrentPack(type))
        packs.BuyCurrentPack(type, pack->GetShopID());
}

}  // namespace

const DebugCmdExecute::Command* DebugCmdExecute::Find(std::string_view name) {
    using D = DebugCmdExecute;
    // Built on the first call and constant from then on, so the pointers Find returns into it stay
    // valid between calls. The string_view keys point at literals, which live as long as the
    // program.
    static const std::vector<std::pair<std::string_view, Command>> commands{
        {"ControlCamera", Taking(&D::ControlCamera)},
        {"OpenRoom", Taking(&D::OpenRoom)},
        {"ReLoadLivingRoomList", Taking(&D::ReLoadLivingRoomList)},
        {"ReLoadVotingRoomList", Taking(&D::ReLoadVotingRoomList)},
        {"ReLoadPastRoomList", Taking(&D::ReLoadPastRoomList)},
        {"SetVotingFinished", Taking(&D::SetVotingFinished)},
        {"GetBagAll", Taking(&D::GetBagAll)},
        {"LevelUp", Taking(&D::LevelUp)},
        {"ClearPopupInterval", Taking(&D::ClearPopupInterval)},
        {"ShowOrHideID", Taking(&D::ShowOrHideID)},
        {"ToggleCurrentRoomLight", Taking(&D::ToggleCurrentRoomLight)},
        {"ToggleCurrentRoomReflectionProb", Taking(&D::ToggleCurrentRoomReflectionProb)},
        {"ClearLocalStorage", Taking(&D::ClearLocalStorage)},
        {"PurchaseProduct", Taking(&D::PurchaseProduct)},
        {"ResetAds", Taking(&D::ResetAds)},
        {"TryShowInterstitial", Taking(&D::TryShowInterstitial)},
        {"TryShowRewardedVideo", Taking(&D::TryShowRewardedVideo)},
        {"FinishAllGuide", Taking(&D::FinishAllGuide)},
        {"OpenLikeUsWindow", Taking(&D::OpenLikeUsWindow)},
        {"OpenRateUsWindow", Taking(&D::OpenRateUsWindow)},
        {"OpenBindFBWindow", Taking(&D::OpenBindFBWindow)},
        {"DelAllDynRes", Taking(&D::DelAllDynRes)},
        {"DelGuide", Taking(&D::DelGuide)},
        {"SetRenderTextureAntiAliasing", Taking(&D::SetRenderTextureAntiAliasing)},
        {"Logout", Taking(&D::Logout)},
        {"BuyCurrentConditionalPack", Taking(&D::BuyCurrentConditionalPack)},
        {"BuyCurrentActivityPack", Taking(&D::BuyCurrentActivityPack)},
    };
    // A linear search that compares the first member of each pair. The match is exact, including
    // upper and lower case.
    const auto found = std::ranges::find(commands, name, &std::pair<std::string_view, Command>::first);
    return found == commands.end() ? nullptr : &found->second;
}

void DebugCmdExecute::ControlCamera() {
    UIManager::Instance()->OpenWindow(UICameraDebugController::kWindowName, UIWindowType::PopupTip,
                                      UIWindowLayer::Effect);
}

void DebugCmdExecute::OpenRoom(uint32_t roomId) {
    // The wait starts only when LoadRoom returns true; after a false no routine is left waiting
    // for a room that was not requested.
    if (RoomManager::Registered().LoadRoom(roomId, "", nullptr))
        RoutineManager::Registered().StartRoutine(_CoOpenRoomWhenReady());
}

// The condition tests RoomManager::Instance before using it, so while there is no manager the wait
// goes on instead of dereferencing null.
engine::Routine DebugCmdExecute::_CoOpenRoomWhenReady() {
    // A named awaiter: GCC 12 destroys a temporary one holding a lambda twice.
    const engine::Until roomReady{
        [] { return RoomManager::Instance && RoomManager::Instance->IsCurrentRoomReady(false); }};
    co_await roomReady;
    UIManager::Instance()->OpenWindow(kDecoratingScreen, UIWindowType::PopupTip, UIWindowLayer::None);
}

void DebugCmdExecute::ReLoadLivingRoomList() {
    // The null is set before the request goes out, so this call cannot overwrite what the reply
    // brings. The template argument picks the room kind and has to match the request below it.
    CachedDataRoomList::Instance().SetListRoomData<CListRoom>(nullptr);
    ServerCMD::GetListLiveRoom(ReloadedBox("重拉活动列表成功"));
}

void DebugCmdExecute::ReLoadVotingRoomList() {
    CachedDataRoomList::Instance().SetListRoomData<CListCommittedRoom>(nullptr);
    ServerCMD::GetListVotingRoom(ReloadedBox("重拉待评分列表成功"));
}

void DebugCmdExecute::ReLoadPastRoomList() {
    CachedDataRoomList::Instance().SetListRoomData<CListFinishRoom>(nullptr);
    ServerCMD::GetListPastRoom(ReloadedBox("重拉已评分完成列表成功"));
}

void DebugCmdExecute::SetVotingFinished() {
    // Works from the cached list alone: when there is none, no command is sent and no list is
    // requested.
    const CachedDataRoomList::RoomListPtr& rooms = CachedDataRoomList::Instance().GetVotingRoomDataList();
    if (!rooms) return;
    for (const CachedDataRoomList::RoomPtr& room : *rooms)
        ServerCMD::DebugCmd(kFinishVotingCmd, static_cast<int32_t>(room->room_id()), "");
}

void DebugCmdExecute::GetBagAll() {
    ServerCMD::GetBagAll(nullptr);
}

void DebugCmdExecute::LevelUp(int32_t steps) {
    // Adding in float keeps a huge step count from overflowing an integer and lets a negative one
    // go below zero before the clamp. With level 12 and a top level of 50, steps 5 gives 17, steps
    // -20 gives 0 and steps 100 gives 50. The lower bound also keeps the cast to uint32_t below
    // defined.
    const float target = std::clamp(static_cast<float>(UserData::Registered().Level()) + static_cast<float>(steps),
                                    0.0f, static_cast<float>(UserUtils::GetMaxLevel()));
    const uint64_t exp = UserUtils::GetExpOfLevel(static_cast<uint32_t>(target));
    ServerCMD::DebugCmd(kSetExperienceCmd, static_cast<int32_t>(exp), "");
}

void DebugCmdExecute::ClearPopupInterval() {
    PopupSubSystem::Registered().ClearPopupIntervalTime();
}

void DebugCmdExecute::ShowOrHideID() {
    GlobalData::g_ShowId = !GlobalData::g_ShowId;
}

void DebugCmdExecute::ToggleCurrentRoomLight() {
    // The flag is flipped first and the new value applied. It starts as true, so the first call
    // passes false.
    lightEnable = !lightEnable;
    RoomManager::Registered().SetCurrentRoomLight(lightEnable);
}

void DebugCmdExecute::ToggleCurrentRoomReflectionProb() {
    // Uses a flag of its own, so the probes and the light can be switched independently.
    reflectionProbEnable = !reflectionProbEnable;
    RoomManager::Registered().SetCurrentRoomRefectionProbes(reflectionProbEnable);
}

void DebugCmdExecute::ClearLocalStorage() {
    MirelSDK::StorageManager::DeleteStoredSettingsButJournals();
    engine::SecureStore::DeleteAll();
}

void DebugCmdExecute::PurchaseProduct(int32_t shopId) {
    // No callback is passed, so the command does not learn how the purchase ended.
    IAPSubSystem::Registered().PurchaseProduct(shopId, nullptr);
}

void DebugCmdExecute::ResetAds() {
    // Rewarded videos and interstitials are reset by separate calls, so both are needed here.
    AdsSubsystem& ads = AdsSubsystem::Registered();
    ads.ResetRewardVideo();
    ads.ClearInterstitialCD();
}

void DebugCmdExecute::TryShowInterstitial() {
    // Asks under the BackGroundReturn position, while the rewarded video command uses a position
    // meant for the debug button.
    AdsSubsystem::Registered().TryShowInterstitial(GamePosition::BackGroundReturn);
}

void DebugCmdExecute::TryShowRewardedVideo() {
    AdsSubsystem::Registered().TryShowRewardedVideo(GamePosition::ClickDebugButton, nullptr);
}

void DebugCmdExecute::FinishAllGuide() {
    MirelSDK::StorageList<int32_t>& saved = SavedGuideSteps();
    // The Contains test keeps each step id single, so running the command twice adds nothing more.
    // With rows 1, 2, 3 and a saved 2, the list becomes 2, 1, 3.
    for (const TableGuide& row : MirelSDK::TableManager::Instance()->GetTable<TableGuide>())
        if (!saved.Contains(row.StepId)) saved.Add(row.StepId);
}

void DebugCmdExecute::OpenLikeUsWindow() {
    UIInterface::Instance().ShowLikeUsUI();
}

void DebugCmdExecute::OpenRateUsWindow() {
    UIInterface::Instance().ShowRateUsUI();
}

void DebugCmdExecute::OpenBindFBWindow() {
    UIInterface::Instance().ShowBindFaceBook();
}

void DebugCmdExecute::DelAllDynRes() {
    Global::ShowMsgBox(
        "&key.UI_POPUP_CLEARDATA_Title", "&key.UI_POPUP_CLEARDATA_Content", "&key.UI_BUTTON_OK",
        [] {
            // Clearing and quitting sit in the same callback, in this order, so the game does not
            // play on after its downloaded files were deleted.
            NewDecoAssetManager::Registered().ClearDownloadDir();
            engine::Application::Quit();
        },
        true, nullptr, true);
}

void DebugCmdExecute::DelGuide() {
    // Empties the whole list. FinishAllGuide can refill it, but only with the ids present in the
    // guide table.
    SavedGuideSteps().Clear();
}

void DebugCmdExecute::SetRenderTextureAntiAliasing(int32_t level) {
    // The level is set before the cameras render, so that this extra pass comes after the change
    // and does not wait for the next frame.
    RenderTextureFactory::Registered().SetAntiAliasing(level);
    for (const engine::Ref<engine::Camera>& camera : engine::Camera::AllCameras()) camera->Render();
}

void DebugCmdExecute::Logout() {
    // Without a game object there is no session to end, and the command does nothing.
    if (::Game* game = Main::Game()) game->Logout();
}

void DebugCmdExecute::BuyCurrentConditionalPack() {
    BuyCurrentPack(PromotionPack::PackType::Conditional);
}

void DebugCmdExecute::BuyCurrentActivityPack() {
    BuyCurrentPack(PromotionPack::PackType::Activity);
}

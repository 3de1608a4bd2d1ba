/*
 * Takes a logged-in player from the login window to the lobby or the tutorial room. OnAwake fills
 * two weighted task tables and OnLoadStart runs the base one. Each task answers through
 * OnTaskDone, which moves the bar and, on the last answer, lets OnStageFinished start the next
 * stage, repeat this one or give up. A full bar is what triggers OnLoadFinish, so the choice of
 * the next screen follows the drawn progress and not the last reply directly. Both stages share
 * one retry counter, and replies reach the screen through a SelfRef that is tested first.
 */
#include "ui/loading/UIGameLoadOnLoginOver.h"

#include <algorithm>
#include <any>
#include <string>

#include "analytics/BIItemChangeReason.h"
#include "assets/NewDecoAssetManager.h"
#include "assets/deco/PathManager.h"
#include "assets/pictures/BackStageDownLoadManager.h"
#include "assets/tables/TableManager.h"
#include "assets/tables/rows/TableGuide.h"
#include "framework/DebugUtil.h"
#include "framework/Main.h"
#include "game/RoomManager.h"
#include "game/cache/CachedDataRoomList.h"
#include "game/cache/CachedVoteData.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "platform/engine/ExceptionText.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Time.h"
#include "ui/GuideSyetem.h"
#include "ui/common/Global.h"
#include "ui/window/UIManager.h"

namespace {

const StorageGuide* SavedGuide() {
    const auto save = MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>();
    return save ? &save->Guide() : nullptr;
}

void ReportCreatedProfileItem(BiEventHome::Item item, uint32_t amount) {
    BIItemChangeReason::SetData(BiEventHome::ITEM_CHANGE_REASON_CREATE_PROFILE, BiEventHome::GAME_POSITION_NONE,
                                item, amount, 0, 0, BIBase::GetFunitureType(0), 0);
}

void OpenBar(const char* name, UIWindowLayer layer) {
    UIManager::Instance()->OpenWindow(name, UIWindowType::PopupTip, layer);
}

}  // namespace

// Hooks.

void UIGameLoadOnLoginOver::OnAwake() {
    SliderFullValue = 0;
    _nowReloadIndex = 0;
    SetFakeTotalTime(7);
    // The weights here add up to 110 and the node task below brings SliderFullValue to 130, so a
    // finished base stage shows about 85% and the bar cannot fill before the nodes have arrived.
    RegisterTasks(_dicLoadBaseSub, _listLoadBaseSubDefeated,
                  {{&UIGameLoadOnLoginOver::GetAllItemData, 10},
                   {&UIGameLoadOnLoginOver::GetGuideRoom, 10},
                   {&UIGameLoadOnLoginOver::GetBagAll, 20},
                   {&UIGameLoadOnLoginOver::GetListLiveRoom, 10},
                   {&UIGameLoadOnLoginOver::GetEmailList, 20},
                   {&UIGameLoadOnLoginOver::LoadDummyMaterial, 30},
                   {&UIGameLoadOnLoginOver::GetPromotionConfig, 10}});
    RegisterTasks(_dicLoadOtherSub, _listLoadOtherSubDefeated, {{&UIGameLoadOnLoginOver::GetRoomNodeData, 20}});
}

void UIGameLoadOnLoginOver::OnLoadStart() {
    instance = GetSceneObject();
    GetSoftServerData();
    GetBaseServerData();
}

void UIGameLoadOnLoginOver::OnUpdate() {
    if (const auto& upDate = Global::Hooks().newActivityUpDate) upDate();
}

void UIGameLoadOnLoginOver::OnLoadFinish() { InHomeOrChapterSelect(); }

void UIGameLoadOnLoginOver::OnDestroy() {
    // A newer screen may already have stored itself in `instance`; only the object that still
    // holds the entry clears it.
    if (instance == GetSceneObject()) instance = {};
}

// Stages.

void UIGameLoadOnLoginOver::RegisterTasks(TaskTable& table, std::vector<LoadTask>& defeated,
                                          std::initializer_list<std::pair<LoadTask, uint32_t>> tasks) {
    for (const auto& [task, weight] : tasks) {
        table.emplace_back(task, weight);
        _RegisterSliderValue(weight);
        // Each task starts out as defeated: the list means "not yet succeeded" and shrinks in
        // OnTaskDone.
        defeated.push_back(task);
    }
}

uint32_t UIGameLoadOnLoginOver::_RegisterSliderValue(uint32_t value) {
    SliderFullValue += value;
    return SliderFullValue;
}

// A Stage holds references to the member tables, so the copies passed by value into the callbacks
// work on the same defeated list, and none may be used once the screen is gone.
UIGameLoadOnLoginOver::Stage UIGameLoadOnLoginOver::BaseStage() {
    return {_dicLoadBaseSub, _listLoadBaseSubDefeated, kBaseRetryLimit, "重试拉取BaseData第{0}次",
            &UIGameLoadOnLoginOver::StartOtherStage};
}

UIGameLoadOnLoginOver::Stage UIGameLoadOnLoginOver::OtherStage() {
    return {_dicLoadOtherSub, _listLoadOtherSubDefeated, kOtherRetryLimit, "重试拉取OtherData第{0}次", nullptr};
}

void UIGameLoadOnLoginOver::GetBaseServerData() { RunStage(BaseStage()); }

void UIGameLoadOnLoginOver::GetOtherServerData() { RunStage(OtherStage()); }

void UIGameLoadOnLoginOver::StartOtherStage() {
    // The counter is shared: a base stage that used its 3 retries would otherwise leave the node
    // stage only one instead of 4.
    _nowReloadIndex = 0;
    GetOtherServerData();
}

// Each run gets its own answer counter. A task must call its done exactly once, even on failure: a
// missing call leaves the stage waiting, and a second one could end the run before another task
// has answered. Tasks may answer inside the call, since the count cannot reach the table's size
// before the last one has been started.
void UIGameLoadOnLoginOver::RunStage(Stage stage) {
    const auto finished = std::make_shared<size_t>(0);
    const TaskTable tasks = stage.tasks;
    for (const auto& entry : tasks) {
        const auto task = entry.first;
        const auto weight = entry.second;
        (this->*task)([self = SelfRef<UIGameLoadOnLoginOver>(), stage, finished, task, weight](bool success) {
            if (self) self->OnTaskDone(stage, finished, task, weight, success);
        });
    }
}

void UIGameLoadOnLoginOver::OnTaskDone(Stage stage, const std::shared_ptr<size_t>& finished, LoadTask task,
                                       uint32_t weight, bool success) {
    // A rerun repeats the tasks that had succeeded as well, but they are no longer in the list: a
    // bag fetched in run 1 adds its 20 there and nothing in run 2.
    const auto pending = std::ranges::find(stage.defeated, task);
    if (success && pending != stage.defeated.end()) {
        SetLoadingProgress(LoadingProgress() + weight);
        stage.defeated.erase(pending);
    }
    // Failures count as answers too, so the verdict waits for the whole stage and a retry does not
    // overlap a run still in progress.
    if (++*finished == stage.tasks.size()) OnStageFinished(stage);
}

void UIGameLoadOnLoginOver::OnStageFinished(Stage stage) {
    if (stage.defeated.empty()) {
        // The node stage has no successor: its 20 complete the full value, and OnLoadFinish
        // carries on from there.
        if (stage.onSucceeded) (this->*stage.onSucceeded)();
        return;
    }
    // With the base limit of 2, failed runs see 0, 1 and 2 and start again; the fourth failed run
    // sees 3 and gives up.
    if (_nowReloadIndex > stage.retryLimit) {
        ReturnToLogin();
        return;
    }
    MirelSDK::DebugUtil::LogError(stage.retryLine, _nowReloadIndex);
    ++_nowReloadIndex;
    RunStage(stage);
}

void UIGameLoadOnLoginOver::ReturnToLogin() {
    // The handler captures nothing and the method reads no member, so the box also works after
    // DestroyScreen. An exception from Logout is logged here and does not reach the box that
    // called the handler.
    const auto logout = [] {
        try {
            if (Main::Game()) Main::Game()->Logout();
        } catch (...) {
            MirelSDK::DebugUtil::LogError(engine::ExceptionText());
        }
    };
    // The close button logs out too and the back key leaves the box up, so the player always has a way on.
    Global::ShowMsgBox("&key.UI_NTWORKERROR_TItle", "&key.UI_NTWORKERROR_Content", "&key.UI_BUTTON_OK", logout,
                       true, logout, false);
}

// Tasks.

ServerCMD::Recall UIGameLoadOnLoginOver::PresentReply(TaskDone done) {
    // Only an empty std::any counts as failure; the type of what it holds is not examined.
    return [done = std::move(done)](const std::any& serverData) { done(serverData.has_value()); };
}

void UIGameLoadOnLoginOver::GetAllItemData(TaskDone done) { ServerCMD::GetAllItemData(std::move(done)); }

void UIGameLoadOnLoginOver::GetGuideRoom(TaskDone done) { ServerCMD::GetGuideRoom(PresentReply(std::move(done))); }

void UIGameLoadOnLoginOver::GetBagAll(TaskDone done) {
    ServerCMD::GetBagAll([done = std::move(done)](const std::any& serverData) {
        // The pointer form of any_cast gives null for an empty or differently typed value instead
        // of throwing; the shared_ptr it finds may itself be null, hence the second test.
        const auto* reply = std::any_cast<std::shared_ptr<SGetBag>>(&serverData);
        const bool present = reply && *reply;
        if (present && (*reply)->isfirst()) {
            const Bag& bag = (*reply)->bag();
            ReportCreatedProfileItem(BiEventHome::ITEM_GEM, bag.gem());
            ReportCreatedProfileItem(BiEventHome::ITEM_CASH, bag.cash());
            ReportCreatedProfileItem(BiEventHome::ITEM_ENERGY, bag.energy());
        }
        done(present);
    });
}

void UIGameLoadOnLoginOver::GetListLiveRoom(TaskDone done) {
    ServerCMD::GetListLiveRoom(PresentReply(std::move(done)));
}

void UIGameLoadOnLoginOver::GetListVotingRoom(TaskDone done) {
    ServerCMD::GetListVotingRoom(PresentReply(std::move(done)));
}

void UIGameLoadOnLoginOver::GetListPastRoom(TaskDone done) {
    ServerCMD::GetListPastRoom(PresentReply(std::move(done)));
}

void UIGameLoadOnLoginOver::GetEmailList(TaskDone done) { ServerCMD::GetEmailList(PresentReply(std::move(done))); }

void UIGameLoadOnLoginOver::LoadDummyMaterial(TaskDone done) {
    NewDecoAssetManager* assets = GlobalSystem<NewDecoAssetManager>::Instance;
    if (!assets) {
        // Answering at once keeps the stage from waiting on a manager that does not exist; the
        // retry looks for it again.
        done(false);
        return;
    }
    assets->LoadDummyMaterialAssetBundle(std::move(done));
}

void UIGameLoadOnLoginOver::GetPromotionConfig(TaskDone done) {
    // The hook is optional and its outcome is not awaited, so this task's 10 is counted in the
    // first run.
    if (const auto& getConfigs = Global::Hooks().promotionPackGetConfigs) getConfigs();
    done(true);
}

void UIGameLoadOnLoginOver::GetRoomNodeData(TaskDone done) {
    ServerCMD::GetRoomNode(GuideSyetem::GetGuideRoomId(), [done = std::move(done)](const ServerCMD::RoomNodes& nodes) {
        if (nodes) {
            // Success depends on the reply alone: with no RoomManager the nodes are not handed on,
            // yet the task still counts as done.
            if (RoomManager* rooms = GlobalSystem<RoomManager>::Instance) rooms->S2C_OnRoomNodeCfg(nodes);
            Global::SetLobbyTopBackBtn(false, nullptr);
        }
        done(nodes != nullptr);
    });
}

// Neither request is tied to a TaskDone, so they carry no weight and their failure neither delays
// nor repeats a stage.
void UIGameLoadOnLoginOver::GetSoftServerData() {
    ServerCMD::GetCommitedAndFinishedSolutionList();
    CachedVoteData::Instance().GetVoteRoom(false, nullptr);
}

std::vector<uint32_t> UIGameLoadOnLoginOver::GetItemIdList(const google::protobuf::RepeatedPtrField<Reward>& rewards) {
    std::vector<uint32_t> ids;
    for (const Reward& reward : rewards) {
        // Keeps the first occurrence and its order: items 5, 7, 5 give {5, 7}, and rewards of
        // other types are skipped.
        if (reward.reward_type() == RewardType::ITEM && std::ranges::find(ids, reward.reward_id()) == ids.end())
            ids.push_back(reward.reward_id());
    }
    return ids;
}

// End of loading.

void UIGameLoadOnLoginOver::InHomeOrChapterSelect() {
    try {
        BackStageDownLoadManager& downloads = BackStageDownLoadManager::Instance();
        downloads.DownLoadRoomPic(ChapterListType::LiveRoom);
        downloads.DownLoadPromotPackPck();
        downloads.DownLoadGoods2DRes();
        downloads.DownLoadRoom3DRes();
        downloads.DownLoadGoods3DRes();
        if (IsGuideRoomOver()) {
            OpenLobby();
        } else {
            LoadGuideRoom();
        }
    } catch (...) {
        MirelSDK::DebugUtil::LogError(engine::ExceptionText());
    }
}

// The old step list needs both 1 and 2, the new one only 1: an old list of {1} with an empty new
// list still leads to the tutorial room. Without a save the answer is false as well.
bool UIGameLoadOnLoginOver::IsGuideRoomOver() {
    const StorageGuide* guide = SavedGuide();
    if (!guide) return false;
    return (guide->GuideStepList().Contains(1) && guide->GuideStepList().Contains(2)) ||
           guide->GuideStepListNew().Contains(1);
}

void UIGameLoadOnLoginOver::SetGuideData() {
    const StorageGuide* guide = SavedGuide();
    GuideSyetem* guides = GlobalSystem<GuideSyetem>::Instance;
    // Only a player with entries in the old step list gets the whole guide table marked as
    // finished; one with entries in the new list alone is left as is.
    if (!guide || guide->GuideStepList().empty() || !guides) return;
    for (const TableGuide& row : MirelSDK::TableManager::Instance()->GetTable<TableGuide>()) guides->SetGuideFinish(row.id);
}

void UIGameLoadOnLoginOver::OpenLobby() {
    DestroyScreen();
    OpenBar(kLobbyTopWindow, UIWindowLayer::MainTopBar);
    OpenBar(kLobbyBottomWindow, UIWindowLayer::MainBottomBar);
    SetGuideData();
    // Marked separately, so it also applies when SetGuideData returned early.
    if (GuideSyetem* guides = GlobalSystem<GuideSyetem>::Instance) guides->SetGuideFinish(kLobbyGuideId);
}

void UIGameLoadOnLoginOver::LoadGuideRoom() {
    const uint32_t roomId = GuideSyetem::GetGuideRoomId();
    const CachedDataRoomList::RoomPtr room = CachedDataRoomList::Instance().GetRoomData(roomId);
    RoomManager* rooms = GlobalSystem<RoomManager>::Instance;
    const std::string path = room ? PathManager::GetFullUrlFormResPath(room->resource_full_url()) : std::string();
    // On success the loading screen stays up and the routine takes it down once the room is ready;
    // the routine runs on this component, so the screen must not be destroyed here.
    if (rooms && room && rooms->LoadRoom(roomId, path, nullptr)) {
        StartRoutine(_CoOpenInHomeWindow());
        return;
    }
    DestroyScreen();
    ReturnToLogin();
}

engine::Routine UIGameLoadOnLoginOver::_CoOpenInHomeWindow() {
    float waited = 0;
    while (true) {
        const RoomManager* rooms = GlobalSystem<RoomManager>::Instance;
        // Readiness is tested before the clock, so a room that becomes ready in the frame that
        // would time out still opens. The manager is looked up again on each pass and may be
        // absent for a while.
        if (rooms && rooms->IsCurrentRoomReady(false)) {
            DestroyScreen();
            OpenBar(kInHomeWindow, UIWindowLayer::None);
            co_return;
        }
        waited += engine::Time::deltaTime();
        if (waited >= kInHomeWaitSeconds) {
            Global::ShowHint("&key.UI_NTWORKOVERTIME_Content");
            ReturnToLogin();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void UIGameLoadOnLoginOver::DestroyScreen() { engine::Destroy(GetSceneObject()); }

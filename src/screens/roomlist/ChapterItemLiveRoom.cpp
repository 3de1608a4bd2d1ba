/*
 * Fills a room cell with its lock, cost, awards and download progress, and opens the room's detail
 * page on a click. OnUse lets the base store the data, clears old awards, fills the widgets and
 * then subscribes to the room's loading system, which RoomLoadManager keeps by room id. From then
 * on, load events drive the slider and its label until OnDispose removes the subscriptions.
 * PlayUnLockAnim runs separately and removes the lock overlay of a newly unlocked room.
 */
#include "screens/roomlist/ChapterItemLiveRoom.h"

#include <stdexcept>
#include <string>

#include "analytics/BIGameEvent.h"
#include "analytics/schema/home/home_bi.pb.h"
#include "framework/RoutineManager.h"
#include "framework/SceneObjectFactory.h"
#include "framework/text/DotNetFormat.h"
#include "game/RoomManager.h"
#include "game/cache/CachedDataRoomList.h"
#include "game/player/UserData.h"
#include "game/room/RoomLoadManager.h"
#include "game/room/RoomManagerSupport.h"
#include "platform/engine/Transform.h"
#include "screens/roomlist/UIChapterSelectController.h"
#include "screens/roompage/UIRoomDetailedMsgPageController.h"
#include "ui/GuideSyetem.h"
#include "ui/common/Global.h"

namespace {

using RoomManagerSupport::Localized;

// Without user data the level counts as 0, so every room that needs level 1 or more appears
// locked.
uint32_t PlayerLevel() {
    return UserData::Instance ? UserData::Instance->Level() : 0;
}

}  // namespace

void ChapterItemLiveRoom::OnInit(UISceneObjectWrapper& go) {
    ChapterItemBase::OnInit(go);
    _roomState = go.GetItem("RoomState");
    _unlock = go.GetItem("Unlock");
    _unlockTxt = go.GetItem<engine::Text>("Unlock/Text");
    _roomCostType = go.GetItem<engine::Image>("RoomCost/RoomCostType");
    _roomCostValue = go.GetItem<engine::Text>("RoomCost/RoomCostValue");
    _awardGrid = go.GetItem("RoomAward/AwardGrid");
    _roomDescribe = go.GetItem<engine::Text>("RoomDescribe");
    _objAwardItem = go.GetItem("RoomAward/AwardGrid/AwardItem");
    // This object is the pattern _SetAwards passes to AwardCells::Add, so it stays hidden itself.
    if (_objAwardItem) _objAwardItem->SetActive(false);
    LoadSlider = go.GetItem<engine::Slider>("LoadSlider");
    if (LoadSlider) {
        // The slider's parts are looked up by paths relative to the slider, hence a second wrapper
        // around its object.
        UISceneObjectWrapper slider(LoadSlider->GetSceneObject());
        ObjSlider = slider.GetItem("Fill Area");
        DownLoadDescriptionGroup = slider.GetItem("DownLoadDescriptionGroup");
        loadText = slider.GetItem<engine::Text>("DownLoadDescriptionGroup/Text");
    }
    // Kept before any binding changes them, so _SetCost can return to the template look.
    _costLook.Keep(_roomCostType ? _roomCostType->GetSceneObject() : engine::Ref<engine::SceneObject>());
    _costLook.Keep(_roomCostValue ? _roomCostValue->GetSceneObject() : engine::Ref<engine::SceneObject>());
    go.BindButton([this](auto) { LiveRoomItem_Click(); });
    go.BindButton("Button", [this](auto) { LiveRoomItem_Click(); });
    _chapterBtn = go.GetItem("Button");
}

void ChapterItemLiveRoom::OnUse(const ChapterData& data) {
    ChapterItemBase::OnUse(data);
    // Awards are added to the list on each binding, so leftovers must go first or they would pile
    // up.
    AwardCells::DestroyAll(_listAwardItem);
    CreateLiveRoomItem();
    RegistLoadUI();
}

void ChapterItemLiveRoom::CreateLiveRoomItem() {
    const Room* room = _chapterData.room.get();
    if (!room) return;
    // Without a room manager the state mark is hidden.
    if (_roomState)
        _roomState->SetActive(RoomManager::Instance &&
                              RoomManager::Instance->IsRoomDesigning(room->room_id()));
    if (_unlockTxt)
        _unlockTxt->SetText(DotNetFormat::Format(Culture::Current(),
                                                 Localized("&key.UI_ROOM_POPUP_LvUnlock_Content"),
                                                 std::to_string(room->room_level())));
    SetRoomBonus(_objChapterItem, room, RoomNameObject(), true);
    // Stops the unlock animation from playing when the overlay is shown below; only PlayUnLockAnim
    // turns the animator on.
    if (const auto animator = _UnlockAnimator()) animator->SetEnabled(false);
    // The overlay also stays for a room whose level is reached but which is still marked as
    // unlocking, so that PlayUnLockAnim has something to animate away.
    if (_unlock)
        _unlock->SetActive(_IsLocked() || CachedDataRoomList::Instance().isUnLockingRoom(room->room_id()));
    SetRoomItemBaseMsg(_objChapterItem);
    _SetCost(*room);
    ShowRoomIdText();
    _SetAwards(*room);
    if (_roomDescribe) _roomDescribe->SetText(room->room_des());
    _PrefetchNodes(*room);
}

// Only the first cost entry is shown. A room without costs keeps the restored template look
// instead of the previous room's price.
void ChapterItemLiveRoom::_SetCost(const Room& room) {
    _costLook.Restore();
    if (room.room_cost_size() == 0) return;
    const Room::Cost& cost = room.room_cost(0);
    if (_roomCostType) _roomCostType->SetSprite(Global::GetCurrencyRes(cost.cost_id(), false));
    if (_roomCostValue) _roomCostValue->SetText(std::to_string(cost.cost_num()));
}

void ChapterItemLiveRoom::_SetAwards(const Room& room) {
    if (!_objAwardItem || !_awardGrid) return;
    for (const Reward& reward : room.room_reward())
        AwardCells::Add(_listAwardItem, _objAwardItem, _awardGrid->GetTransform(), AwardItem::Parse(reward),
                        false);
}

// Asks for the room's node configuration ahead of time, but only in the live-room list, for a room
// outside the guide, and when the manager has no nodes for it yet.
void ChapterItemLiveRoom::_PrefetchNodes(const Room& room) const {
    RoomManager* rooms = RoomManager::Instance;
    if (_chapterData.ChapterListType != ChapterListType::LiveRoom ||
        GuideSyetem::IsGuideRoom(room.room_id()) || !rooms ||
        rooms->GetRoomNodes(static_cast<int32_t>(room.room_id())) != nullptr)
        return;
    rooms->C2S_GetRoomNodeCfg(room.room_id());
}

// Shows the current download state first, then subscribes to later changes. The description group
// starts visible only for a prepared room; RoomLoadStateRefresh turns it on at the first state
// change.
void ChapterItemLiveRoom::RegistLoadUI() {
    const Room* room = _chapterData.room.get();
    if (!room) return;
    const bool prepared =
        RoomManager::Instance && RoomManager::Instance->CheckRoomResIsPrePared(room->room_id());
    if (DownLoadDescriptionGroup) DownLoadDescriptionGroup->SetActive(prepared);
    if (prepared) {
        _SetLoadText("&key.UI_ROOM_STATUS_Downloaded");
        _ShowFill(false);
    }
    RoomLoadManager& bars = RoomLoadManager::Instance();
    const auto found = bars.DicRoomLoadingSystem.find(room->room_id());
    // A loading system that already exists has the last word: its state is applied over what the
    // prepared check has just shown.
    if (found != bars.DicRoomLoadingSystem.end() && found->second) {
        _loadingSystem = found->second;
        const LOADSTATE state = _loadingSystem->LoadState();
        // A room found in the Loading state at binding time gets the downloaded label, whereas a
        // change to Loading while bound shows the loading label.
        _ShowLoadState(state, "&key.UI_ROOM_STATUS_Downloaded");
        // The two end states pin the progress value to 0 or 1; a room in between keeps the value
        // it has reached.
        if (state == LOADSTATE::UnLoad) _loadingSystem->_realValue = 0;
        if (state == LOADSTATE::Loaded) _loadingSystem->_realValue = 1;
    } else {
        _ShowFill(false);
        bars.GetOrAdd(room->room_id());
        _loadingSystem = bars.DicRoomLoadingSystem[room->room_id()];
    }
    // The handlers capture `this`, so the tokens are kept for OnDispose to remove them; otherwise
    // events of the old room would reach a cell that shows another one.
    _finishToken = _loadingSystem->LoadFinish.Add([this] { RoomLoadFinish(); });
    _valueToken = _loadingSystem->LoadValueRefresh.Add([this](float value) { RoomLoadValueRefresh(value); });
    _stateToken =
        _loadingSystem->delegateLoadState.Add([this](LOADSTATE state) { RoomLoadStateRefresh(state); });
}

void ChapterItemLiveRoom::RoomLoadValueRefresh(float value) {
    if (LoadSlider) LoadSlider->SetValue(value);
}

void ChapterItemLiveRoom::RoomLoadStateRefresh(LOADSTATE state) {
    if (DownLoadDescriptionGroup) DownLoadDescriptionGroup->SetActive(true);
    _ShowLoadState(state, "&key.UI_ROOM_STATUS_Loading");
}

// `loadingKey` is used for the Loading state alone. UnLoad hides the bar but leaves the label text
// unchanged.
void ChapterItemLiveRoom::_ShowLoadState(LOADSTATE state, const char* loadingKey) {
    switch (state) {
        case LOADSTATE::UnLoad:
            _ShowFill(false);
            return;
        case LOADSTATE::Downing:
            _ShowFill(true);
            _SetLoadText("&key.UI_ROOM_STATUS_Downloading");
            return;
        case LOADSTATE::Loading:
            _ShowFill(true);
            _SetLoadText(loadingKey);
            return;
        case LOADSTATE::Loaded:
            _ShowFill(false);
            _SetLoadText("&key.UI_ROOM_STATUS_Downloaded");
            return;
    }
    // Each known state returns above, so this is reached only by a value outside the four.
    throw std::out_of_range("state");
}

void ChapterItemLiveRoom::RoomLoadFinish() {
    _SetLoadText("&key.UI_ROOM_STATUS_Downloaded");
}

void ChapterItemLiveRoom::_ShowFill(bool shown) {
    if (ObjSlider) ObjSlider->SetActive(shown);
}

void ChapterItemLiveRoom::_SetLoadText(const char* key) {
    if (loadText) loadText->SetText(Localized(key));
}

void ChapterItemLiveRoom::OnDispose() {
    ChapterItemBase::OnDispose();
    AwardCells::DestroyAll(_listAwardItem);
    // The member still points to the system the cell subscribed to, so removal doesn't need
    // another lookup by room id. It is empty when the cell was bound without a room, and it is
    // released only after the tokens are used.
    if (_loadingSystem) {
        if (_finishToken) _loadingSystem->LoadFinish.Remove(*_finishToken);
        if (_valueToken) _loadingSystem->LoadValueRefresh.Remove(*_valueToken);
        if (_stateToken) _loadingSystem->delegateLoadState.Remove(*_stateToken);
    }
    _finishToken.reset();
    _valueToken.reset();
    _stateToken.reset();
    _loadingSystem.reset();
}

// Reaching the level is enough: level 5 opens a level 5 room, level 4 does not. A cell without a
// room counts as not locked, so callers check the room themselves.
bool ChapterItemLiveRoom::_IsLocked() const {
    return _chapterData.room && PlayerLevel() < _chapterData.room->room_level();
}

engine::Ref<engine::Animator> ChapterItemLiveRoom::_UnlockAnimator() const {
    return _unlock ? _unlock->GetComponent<engine::Animator>() : engine::Ref<engine::Animator>();
}

// A click on a locked room ends before the analytics event, so only taps that open the detail page
// are recorded.
void ChapterItemLiveRoom::LiveRoomItem_Click() {
    const Room* room = _chapterData.room.get();
    if (!room || _IsLocked()) return;
    BIGameEvent::SetData(BiEventHome::GAME_EVENT_FUNNEL_TAP_ROOM2, BiEventHome::GAME_POSITION_NONE, "success",
                         "", "", "", 0, false);
    if (_uiChapterSelectController) _uiChapterSelectController->SetChapterItemSVstate(true);
    if (GuideSyetem::Instance) GuideSyetem::Instance->Guide_Click();
    UIRoomDetailedMsgPageController::ShowRoomDetailMsgUI(
        room->room_id(), UIRoomDetailedMsgPageController::ShowType::EnterRoom);
}

// Has three outcomes: a room still locked keeps the overlay, a room not marked as unlocking loses
// it at once, and a room being unlocked plays the animation first.
void ChapterItemLiveRoom::PlayUnLockAnim() {
    const Room* room = _chapterData.room.get();
    if (!room || !_unlock) return;
    if (_IsLocked()) {
        _unlock->SetActive(true);
        return;
    }
    if (!CachedDataRoomList::Instance().isUnLockingRoom(room->room_id())) {
        _unlock->SetActive(false);
        return;
    }
    _unlock->SetActive(true);
    if (const auto animator = _UnlockAnimator()) animator->SetEnabled(true);
    // Interface events are blocked for the length of the animation, and the callback below is what
    // allows them again, so it has to run for input to return.
    Global::ForbidUIEvent(true);
    // The callback captures the overlay rather than the cell, so it can finish even if the cell
    // has been disposed in the meantime.
    RoutineManager::Registered().StartRoutine(WaitTimes(kUnlockSeconds, [unlock = _unlock] {
        Global::ForbidUIEvent(false);
        if (unlock) unlock->SetActive(false);
    }));
}

// Both parameters are taken by value because the coroutine needs its own copies after the wait,
// when the caller's arguments are gone.
engine::Routine ChapterItemLiveRoom::WaitTimes(float seconds, std::function<void()> callback) {
    co_await engine::Seconds{seconds};
    if (callback) callback();
}

/*
 * Drives the room list screen: three tabs of pooled cells, the countdowns of the live rooms, and
 * the promotion, discount and piggy-bank buttons. PrivateAwake finds the objects and binds the
 * buttons, OnOpenWindow builds the lists and selects the live tab, and OnFrame updates the list of
 * the selected tab. Choosing a tab ends in SetRoomList, at once from the cached live rooms or
 * later from a server reply. _chapterListType, the selected tab, decides whether replies, timer
 * texts and rebuilds are still wanted. OnDestroy disposes the lists, ends the room countdowns and
 * removes the registrations.
 */
#include "screens/roomlist/UIChapterSelectController.h"

#include "analytics/BIGameEvent.h"
#include "analytics/schema/home/home_bi.pb.h"
#include "assets/CustomDownloadSubsystem.h"
#include "assets/pictures/BackStageDownLoadManager.h"
#include "framework/scene/myHelp.h"
#include "game/RoomManager.h"
#include "game/commands/ServerCMD.h"
#include "game/room/RoomLoadManager.h"
#include "game/room/RoomManagerSupport.h"
#include "net/api/APIManager.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "screens/roomlist/RoomListOffers.h"
#include "ui/GuideSyetem.h"
#include "ui/PopupSubSystem.h"
#include "ui/common/Global.h"
#include "ui/common/UIInterface.h"
#include "ui/popup/UIPopupManager.h"

namespace {

using RoomManagerSupport::Localized;

constexpr const char* kLiveTemplate = "Viewport/RoomGrid/LiveRoomItem";
constexpr const char* kVotingTemplate = "Viewport/RoomGrid/VotingRoomItem";
constexpr const char* kPastTemplate = "Viewport/RoomGrid/PastRoomItem";
constexpr const char* kPressedSprite = "ui_roomListBtn";
constexpr const char* kReleasedSprite = "ui_roomListBtn_1";
// Taken off the template cell's size for the guide object: a cell of 700 by 300 gives 695 by 284.
constexpr glm::vec2 kGuideShrink{5, 16};

void ReportAutomatic(BiEventHome::GameEventType event) {
    BIGameEvent::SetData(event, BiEventHome::GAME_POSITION_NONE, "success", "", "", "", 0, true);
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Moves the object down by the notch offset.
void LowerByNotch(const engine::Ref<engine::SceneObject>& object) {
    if (!object) return;
    const engine::Ref<engine::Transform> transform = object->GetTransform();
    transform->SetLocalPosition(transform->LocalPosition() - Global::IphoneXoffset);
}

}  // namespace

// The second value is the index of the slider position. The rows follow the order of the buttons
// in _arrTopBtn.
const UIChapterSelectController::Tab UIChapterSelectController::kTabs[3] = {
    {ChapterListType::LiveRoom, 0, "&key.UI_ROOM_LIST_LiveEmpty"},
    {ChapterListType::VotingRoom, 1, "&key.UI_ROOM_LIST_VotingEmpty"},
    {ChapterListType::PastRoom, 2, "&key.UI_ROOM_LIST_PastEmpty"},
};

void UIChapterSelectController::PrivateAwake() {
    const auto self = SelfRef<UIChapterSelectController>();
    // The room leaves the cache whichever tab is shown, and before the rebuild, which reads that
    // cache. Off the live tab the rebuild is skipped, and the next selection of the live tab reads
    // the shortened cache.
    _roomCountdowns = std::make_unique<RoomCountdowns>(self, [self](uint32_t roomId) {
        CachedDataRoomList::Instance().RemoveRoomFromLiveRoomList(roomId);
        if (self) self->ResetLiveRoomItemIfDel();
    });
    // Comes first, because the buttons are bound under the objects found here and the notch pass
    // moves them.
    _FindObjects();
    _BindButtons();
    if (Global::IsQiLiuHai()) _SetQiLiuHai();
    _PopInit();
}

void UIChapterSelectController::_FindObjects() {
    LRSV = GetItem("LiveRoomScrollView");
    VRSV = GetItem("VoteRoomScrollView");
    PRSV = GetItem("PastRoomScrollView");
    GuideObj = GetItem("GuideObj");
    TopPageBtns = GetItem("TopPageBtns");
    NoneText = GetItem<engine::Text>("NoneText");
    // Found before the buttons that are looked up under it, as each button is before its own timer
    // text.
    ActivitiesButtonGroup = GetItem("ActivitiesButtonGroup");
    UIPromotionPackLevelButton = GetItem("UIPromotionPackLevelButton", ActivitiesButtonGroup);
    UIPromotionPackTimeButton = GetItem("UIPromotionPackTimeButton", ActivitiesButtonGroup);
    UILimitedTimeDiscountButton = GetItem("UILimitedTimeDiscountButton", ActivitiesButtonGroup);
    PromotionLevelCountDownTxt = GetItem<engine::Text>("TimerGroup/TimerText", UIPromotionPackLevelButton);
    PromotionTimeCountDownTxt = GetItem<engine::Text>("TimerGroup/TimerText", UIPromotionPackTimeButton);
    DiscountTimeCountDownTxt = GetItem<engine::Text>("TimerGroup/TimerText", UILimitedTimeDiscountButton);
}

void UIChapterSelectController::_BindButtons() {
    const auto self = SelfRef<UIChapterSelectController>();
    // The handler goes through a checked reference, so a click that arrives after the screen is
    // gone does nothing.
    const auto bind = [this, self](const char* path, void (UIChapterSelectController::*handler)(),
                                   const engine::Ref<engine::SceneObject>& parent) {
        return BindEvent(
            path,
            [self, handler](auto) {
                if (self) (self.Get()->*handler)();
            },
            parent);
    };
    // The order live, voting, past must match the type values: _ButtonOf uses the type minus one
    // as the index, and BaseSet pairs each index with its scroll view.
    _arrTopBtn = {bind("BtnLiveRoom", &UIChapterSelectController::BtnLiveRoom_Click, TopPageBtns),
                  bind("BtnVotingRoom", &UIChapterSelectController::BtnVotingRoom_Click, TopPageBtns),
                  bind("BtnPastRoom", &UIChapterSelectController::BtnPastRoom_Click, TopPageBtns)};
    bind("UIPromotionPackLevelButton", &UIChapterSelectController::UIPromotionPackLevelButton_Click,
         ActivitiesButtonGroup);
    bind("UIPromotionPackTimeButton", &UIChapterSelectController::UIPromotionPackTimeButton_Click,
         ActivitiesButtonGroup);
    bind("UILimitedTimeDiscountButton", &UIChapterSelectController::UILimitedTimeDiscountButton_Click,
         ActivitiesButtonGroup);
}

void UIChapterSelectController::_SetQiLiuHai() {
    for (const engine::Ref<engine::SceneObject>& view : {LRSV, VRSV, PRSV}) {
        if (!view) continue;
        LowerByNotch(view);
        const engine::Ref<engine::RectTransform> rect = engine::RectTransform::Of(view);
        // The view has just moved down as a whole. Raising its lower edge by the same amount puts
        // that edge back, so with an offset of 60 the view ends 60 shorter at the top instead of
        // running past the bottom.
        rect->SetOffsetMin(rect->OffsetMin() + glm::vec2(0, Global::IphoneXoffset.y));
    }
    LowerByNotch(GuideObj);
    LowerByNotch(TopPageBtns);
}

void UIChapterSelectController::_PopInit() {
    // The activity is created only for a player who has both guide steps behind them.
    if (IsGuideRoom2Over()) RoomListOffers::Get().CreateActivity();
}

bool UIChapterSelectController::IsGuideRoom2Over() {
    const auto save = MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>();
    // A missing save counts as a guide that is not over.
    if (!save) return false;
    const auto& steps = save->Guide().GuideStepListNew();
    return steps.Contains(1) && steps.Contains(2);
}

void UIChapterSelectController::OnOpenWindow(const UIWindowArgs&) {
    // A second opening would rebuild the lists, register the listeners again and start another
    // popup loop.
    if (_opened) return;
    _opened = true;
    // Must precede the first tab selection. Without lists SetSVData returns silently, and since
    // the tab would already count as selected, tapping it again would not fill it.
    _CreateLists();
    _listResObject.clear();
    BtnLiveRoom_Click();
    RoomListOffers& offers = RoomListOffers::Get();
    offers.HasUnfulfilledPaymentsAndTryVerify();
    offers.TryUpdateResByPayment();
    if (GuideObj && LRSV) {
        // The size is read from the template inside the scroll view, so it does not depend on any
        // room being listed.
        if (const engine::Ref<engine::Transform> cell = LRSV->GetTransform()->Find(kLiveTemplate))
            engine::RectTransform::Of(GuideObj)->SetSizeDelta(
                engine::RectTransform::Of(cell->GetSceneObject())->Size() - kGuideShrink);
    }
    _PopRun();
    BackStageDownLoadManager::Instance().StartTask();
    ServerCMD::GetEmailList([](const std::any&) {});
}

void UIChapterSelectController::_CreateLists() {
    using Layout = UIListBase::LayoutGroup;
    _LiveRoomchapterList =
        std::make_unique<UIList<ChapterItemLiveRoom, ChapterData>>(LRSV, kLiveTemplate, Layout::Vertical);
    _VoteRoomchapterList =
        std::make_unique<UIList<ChapterItemVoteRoom, ChapterData>>(VRSV, kVotingTemplate, Layout::Vertical);
    _PastRoomchapterList =
        std::make_unique<UIList<ChapterItemPastRoom, ChapterData>>(PRSV, kPastTemplate, Layout::Vertical);
    if (const engine::Ref<engine::SceneObject> slider = GetItem("BtnSlider", TopPageBtns)) {
        // Three stops at the start, the middle and the end of the slider; a tab's sliderIndex
        // picks one of them.
        _btnSlider = std::make_unique<BtnSlider>(
            slider,
            std::vector<BtnSlider::PosItemData>{{0, "", "", ""}, {0.5f, "", "", ""}, {1, "", "", ""}});
    }
}

void UIChapterSelectController::BtnLiveRoom_Click() {
    _SelectTab(kTabs[0]);
}

void UIChapterSelectController::BtnVotingRoom_Click() {
    _SelectTab(kTabs[1]);
}

void UIChapterSelectController::BtnPastRoom_Click() {
    _SelectTab(kTabs[2]);
}

void UIChapterSelectController::_SelectTab(const Tab& tab) {
    // Tapping the selected tab again neither repeats the server request nor restarts the guide
    // routine.
    if (tab.type == _chapterListType) return;
    if (_btnSlider) _btnSlider->SetPos(tab.sliderIndex);
    // Set before any list is filled, because StartTimeCout refuses timer texts while the live tab
    // is not the current one.
    _chapterListType = tab.type;
    if (NoneText) NoneText->SetText(Localized(tab.emptyText));
    // BaseSet hides the empty-list text, so it has to run before SetRoomList, which may show it.
    BaseSet(_ButtonOf(tab.type));
    if (tab.type == ChapterListType::LiveRoom) {
        SetRoomList(CachedDataRoomList::Instance().GetLiveRoomDataList(), ChapterListType::LiveRoom);
        StartRoutine(_CoGuideLiveRoom());
        return;
    }
    _RequestTab(tab);
}

void UIChapterSelectController::_RequestTab(const Tab& tab) {
    const auto self = SelfRef<UIChapterSelectController>();
    // The type is captured as it was asked for; by the time of the reply the selected tab may be
    // another.
    const ChapterListType type = tab.type;
    const auto onReply = [self, type](const std::any& serverData) {
        if (self) self->_OnTabReply(type, serverData);
    };
    if (type == ChapterListType::VotingRoom) {
        ServerCMD::GetListVotingRoom(onReply);
    } else {
        ServerCMD::GetListPastRoom(onReply);
    }
}

void UIChapterSelectController::_OnTabReply(ChapterListType type, const std::any& serverData) {
    // A reply of another type gives null here and is handled like a null list: it is logged and
    // the screen stays as it is. An empty list is a valid reply and goes on.
    const auto* rooms = std::any_cast<RoomListPtr>(&serverData);
    if (!rooms || !*rooms) {
        engine::Log::Error(type == ChapterListType::VotingRoom ? "拉取待评分列表数据失败"
                                                               : "拉取完成评分列表数据失败");
        return;
    }
    // Stands before the tab check, so the pictures are requested even when the player has already
    // moved to another tab.
    BackStageDownLoadManager::Instance().DownLoadRoomPic(type);
    // If the player taps voting and then past before the first reply, the voting reply stops here
    // and only the past reply fills the screen.
    if (_chapterListType != type) return;
    // Repeated because an earlier reply for the same tab may have left the empty-list text
    // showing.
    BaseSet(_ButtonOf(type));
    SetRoomList(*rooms, type);
}

engine::Ref<engine::SceneObject> UIChapterSelectController::_ButtonOf(ChapterListType type) const {
    // The types count from one and the buttons from zero. A type without a button gives a null
    // reference, for which BaseSet hides all three views.
    const int index = static_cast<int>(type) - 1;
    return index >= 0 && index < static_cast<int>(_arrTopBtn.size()) ? _arrTopBtn[index]
                                                                     : engine::Ref<engine::SceneObject>();
}

void UIChapterSelectController::BaseSet(const engine::Ref<engine::SceneObject>& button) {
    if (NoneText) NoneText->GetSceneObject()->SetActive(false);
    SetBtnState(button);
    // The check for null matters: a missing tab button is null in _arrTopBtn too, and a null
    // argument would otherwise equal it and show that view.
    SetActive(LRSV, button && button == _arrTopBtn[0]);
    SetActive(VRSV, button && button == _arrTopBtn[1]);
    SetActive(PRSV, button && button == _arrTopBtn[2]);
}

void UIChapterSelectController::SetBtnState(const engine::Ref<engine::SceneObject>& button) {
    const std::shared_ptr<engine::Sprite> pressed = Global::LoadRes<engine::Sprite>(kPressedSprite);
    const std::shared_ptr<engine::Sprite> released = Global::LoadRes<engine::Sprite>(kReleasedSprite);
    for (const engine::Ref<engine::SceneObject>& tab : _arrTopBtn) {
        if (!tab) continue;
        // One button gets the pressed sprite and the others the released one, so no earlier
        // selection has to be remembered.
        if (const auto image = tab->GetComponent<engine::Image>())
            image->SetSprite(tab == button ? pressed : released);
    }
}

void UIChapterSelectController::SetRoomList(const RoomListPtr& rooms, ChapterListType type) {
    // Only ever shows the text; hiding it is left to BaseSet. A null list and an empty one look
    // the same to the player.
    if ((!rooms || rooms->empty()) && NoneText) NoneText->GetSceneObject()->SetActive(true);
    SetSVData(rooms, type);
}

void UIChapterSelectController::SetSVData(const RoomListPtr& rooms, ChapterListType type) {
    // One check covers all three lists, as _CreateLists makes them together.
    if (!_LiveRoomchapterList) return;
    // All three are emptied, not just the one being filled, so a tab left behind keeps no old
    // rows.
    _LiveRoomchapterList->ClearDatas();
    _VoteRoomchapterList->ClearDatas();
    _PastRoomchapterList->ClearDatas();
    std::vector<ChapterData> datas;
    int focus = 0;
    const uint32_t currentRoom = RoomManager::Instance ? RoomManager::Instance->GetCurrentRoomId() : 0;
    if (rooms) {
        datas.reserve(rooms->size());
        for (const std::shared_ptr<Room>& room : *rooms) {
            // The size before the push is the index the row is about to get: when the current room
            // comes third, focus is 2. If the current room is not in the list, focus stays 0 and
            // the list starts at the top. Only the live tab uses it.
            if (room && room->room_id() == currentRoom) focus = static_cast<int>(datas.size());
            datas.push_back(ChapterData{room, type});
        }
    }
    switch (type) {
        case ChapterListType::LiveRoom:
            _LiveRoomchapterList->SetDatas(std::move(datas));
            _LiveRoomchapterList->ScrollTo(focus, 0);
            break;
        case ChapterListType::VotingRoom:
            _VoteRoomchapterList->SetDatas(std::move(datas));
            _VoteRoomchapterList->ScrollTo(0, 0);
            break;
        case ChapterListType::PastRoom:
            _PastRoomchapterList->SetDatas(std::move(datas));
            _PastRoomchapterList->ScrollTo(0, 0);
            break;
        case ChapterListType::None:
            break;
    }
}

engine::Routine UIChapterSelectController::_CoGuideLiveRoom() {
    // At the first opening the live tab is selected before OnOpenWindow has sized the guide
    // object; waiting a frame lets that finish before the guide is shown.
    co_await engine::NextFrame{};
    if (!GuideSyetem::Instance || !GuideObj) co_return;
    const auto self = SelfRef<UIChapterSelectController>();
    GuideSyetem::Instance->GuideShow(GuideObj, kLiveGuideId, [self](bool shown) {
        if (!shown) return;
        // With the scroll rect disabled, a drag cannot move the live list away from under the
        // guide object.
        if (self) self->SetChapterItemSVstate(false);
        ReportAutomatic(BiEventHome::GAME_EVENT_FUNNEL_TAP_ROOM2_GUIDE);
        ReportAutomatic(BiEventHome::GAME_EVENT_FUNNEL_TAP_ROOM_LIST);
    });
}

void UIChapterSelectController::OnFrame(float) {
    // Only the list of the selected tab is updated; the room loading below runs on every tab.
    switch (_chapterListType) {
        case ChapterListType::LiveRoom:
            if (_LiveRoomchapterList) _LiveRoomchapterList->Update();
            break;
        case ChapterListType::VotingRoom:
            if (_VoteRoomchapterList) _VoteRoomchapterList->Update();
            break;
        case ChapterListType::PastRoom:
            if (_PastRoomchapterList) _PastRoomchapterList->Update();
            break;
        case ChapterListType::None:
            break;
    }
    RoomLoadManager::Instance().Update();
    if (_btnSlider) _btnSlider->Update();
}

void UIChapterSelectController::OnDrag(const engine::PointerEventData&) {
    engine::Log::Info("Currently dragging " + GetSceneObject()->Name());
}

void UIChapterSelectController::StartTimeCout(const engine::Ref<engine::Text>& timerText,
                                              const std::shared_ptr<Room>& room) {
    // A timer text is taken only on the live tab, and _roomCountdowns is null before PrivateAwake
    // and after OnDestroy.
    if (!timerText || _chapterListType != ChapterListType::LiveRoom || !_roomCountdowns) return;
    _roomCountdowns->Start(timerText, room);
}

void UIChapterSelectController::ReleaseTimerText(const engine::Ref<engine::Text>& timerText) {
    if (_roomCountdowns) _roomCountdowns->Release(timerText);
}

void UIChapterSelectController::SetChapterItemSVstate(bool state) {
    if (!LRSV) return;
    if (const auto scroll = LRSV->GetComponent<engine::ScrollRect>()) scroll->SetEnabled(state);
}

void UIChapterSelectController::AddToResList(std::shared_ptr<ResObject> resObject) {
    // The handle is kept until OnDestroy, which disposes it.
    if (resObject) _listResObject.push_back(std::move(resObject));
}

void UIChapterSelectController::ResetLiveRoomItemIfDel() {
    // On another tab nothing needs rebuilding. On the live tab the rebuild also scrolls back to
    // the current room, or to the top when that room is not listed.
    if (_chapterListType != ChapterListType::LiveRoom) return;
    SetRoomList(CachedDataRoomList::Instance().GetLiveRoomDataList(), ChapterListType::LiveRoom);
}

void UIChapterSelectController::_PopRun() {
    if (PopupSubSystem::Instance) {
        PopupSubSystem::Instance->TryPopupDiscountUI();
        PopupSubSystem::Instance->TryPopupDailyAward();
    }
    SetPromotionPack();
    _SetLimitTimeDiscount();
    StartRoutine(_CoPigBankLater());
    const auto self = SelfRef<UIChapterSelectController>();
    // The token is kept in _listening, which _PopDestroy hands to Unlisten.
    _listening.packChanged = RoomListOffers::Get().ListenPackChanged(self, [self] {
        if (self) self->SetPromotionPack();
    });
    StartRoutine(_CoTryPopup());
}

engine::Routine UIChapterSelectController::_CoTryPopup() {
    // The first attempt comes a full interval after opening, not together with the popups tried in
    // _PopRun.
    co_await engine::Seconds{kPopupInterval};
    while (true) {
        // The manager is fetched anew in each round, so one that does not exist yet is picked up
        // later.
        if (const engine::Ref<UIPopupManager> popups = UIPopupManager::Instance()) popups->TryPopup();
        co_await engine::Seconds{kPopupInterval};
    }
}

void UIChapterSelectController::SetPromotionPack() {
    // Both buttons are hidden first, since this also runs at each pack change and a pack that has
    // gone must not leave its button behind.
    SetActive(UIPromotionPackLevelButton, false);
    SetActive(UIPromotionPackTimeButton, false);
    const auto& current = Global::Hooks().currentPromotionPack;
    if (!current) return;
    const std::shared_ptr<PromotionPack> conditional = current(PromotionPack::PackType::Conditional);
    // A conditional pack takes precedence: the activity pack is asked for only when there is none.
    // A conditional pack sold only once therefore leaves both buttons hidden, even if an activity
    // pack exists.
    const std::shared_ptr<PromotionPack> activity =
        conditional ? nullptr : current(PromotionPack::PackType::Activity);
    if (conditional && !RoomListOffers::Get().IsOnlyOnce(*conditional)) {
        SetActive(UIPromotionPackLevelButton, true);
        _StartPromotionCountDown(_levelCountDown, PromotionLevelCountDownTxt, conditional->GetEndTime());
    }
    if (activity) {
        SetActive(UIPromotionPackTimeButton, true);
        _StartPromotionCountDown(_timeCountDown, PromotionTimeCountDownTxt, activity->GetEndTime());
    }
}

void UIChapterSelectController::_StartPromotionCountDown(engine::RoutineHandle& handle,
                                                         const engine::Ref<engine::Text>& text,
                                                         uint64_t endMs) {
    // Without stopping the button's earlier countdown, two routines with different end times would
    // write into the same text in turn.
    StopRoutine(handle);
    handle = StartRoutine(_PromotionCountDown(text, endMs));
}

engine::Routine UIChapterSelectController::_PromotionCountDown(engine::Ref<engine::Text> text,
                                                               uint64_t endMs) {
    if (!text) co_return;
    while (true) {
        // Both times are in milliseconds on the server's clock, so a wrong device clock does not
        // shift the time left: an end 5,400,000 ms ahead leaves 90 minutes.
        const uint64_t now = MirelSDK::APIManager::Instance()->GetServerTime();
        // Also keeps the difference below positive; an end already past writes nothing at all.
        if (now >= endMs) co_return;
        // Checked again in each round, because the text may have been destroyed during the wait.
        if (text)
            text->SetText(myHelp::TimeSpanToString(myHelp::UnixTimeToDateTime(endMs) -
                                                   myHelp::UnixTimeToDateTime(now)));
        co_await engine::Seconds{kPromotionInterval};
    }
}

void UIChapterSelectController::_SetLimitTimeDiscount() {
    const auto self = SelfRef<UIChapterSelectController>();
    _listening.countTime = RoomListOffers::Get().ListenDiscountCount(self, [self](const TimeSpan& span) {
        if (self) self->DiscountCountTime(span);
    });
    const std::shared_ptr<PopupOffers>& offers = Global::Hooks().popupOffers;
    // Sets the button's state at opening; from then on DiscountCountTime hides it when the time
    // runs out.
    SetActive(UILimitedTimeDiscountButton, offers && offers->IsInDiscountTime());
}

void UIChapterSelectController::DiscountCountTime(const TimeSpan& span) {
    if (DiscountTimeCountDownTxt) DiscountTimeCountDownTxt->SetText(myHelp::TimeSpanToString(span));
    // Only a span of exactly zero hides the button, and the text is written first even then.
    if (span.Ticks() == 0) SetActive(UILimitedTimeDiscountButton, false);
}

engine::Routine UIChapterSelectController::_CoPigBankLater() {
    co_await engine::Seconds{kPigBankDelay};
    _SetPigBank();
}

void UIChapterSelectController::_SetPigBank() {
    const std::shared_ptr<PopupOffers>& offers = Global::Hooks().popupOffers;
    const std::optional<PopupOffers::PigBank> bank = offers ? offers->GetPigBank() : std::nullopt;
    // No bank means no button. In the Show state the level condition must be met as well, while a
    // bank in another state passes whatever that flag says. Returning here also leaves the phase
    // tokens empty.
    if (!bank || (bank->State == PopupOffers::ActivityState::Show && !bank->IsNowLevelLimiFinish)) return;
    _SetPigIcon();
    _listening.pigBank = RoomListOffers::Get().ListenPigBank(GetSceneObject());
}

void UIChapterSelectController::_SetPigIcon() {
    PigBankIcon = RoomListOffers::Get().SetPigIcon(ActivitiesButtonGroup);
}

void UIChapterSelectController::UIPromotionPackLevelButton_Click() {
    UIInterface::Instance().ShowPromotionPack(PromotionPack::PackType::Conditional);
}

void UIChapterSelectController::UIPromotionPackTimeButton_Click() {
    UIInterface::Instance().ShowPromotionPack(PromotionPack::PackType::Activity);
}

void UIChapterSelectController::UILimitedTimeDiscountButton_Click() {
    RoomListOffers::Get().OpenLimitedTimeDiscount();
}

void UIChapterSelectController::OnDestroy() {
    // The lists go before the countdowns, so a ReleaseTimerText made while cells are disposed
    // still finds them.
    if (_LiveRoomchapterList) _LiveRoomchapterList->Dispose();
    if (_VoteRoomchapterList) _VoteRoomchapterList->Dispose();
    if (_PastRoomchapterList) _PastRoomchapterList->Dispose();
    for (const std::shared_ptr<ResObject>& handle : _listResObject) handle->Dispose();
    _listResObject.clear();
    if (CustomDownloadSubsystem::Instance) CustomDownloadSubsystem::Instance->CancelAllDownloading();
    _PopDestroy();
    // The destructor nulls the pointer the countdown routines share, so each ends at its next wake
    // without calling back into this screen.
    _roomCountdowns.reset();
}

void UIChapterSelectController::_PopDestroy() {
    RoomListOffers::Get().Unlisten(_listening);
    // The removed tokens are dropped, so a later call could not hand them over again.
    _listening = {};
}

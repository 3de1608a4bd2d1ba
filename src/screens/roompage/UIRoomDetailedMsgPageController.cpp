/*
 * Shows one room's details in a popup whose go button enters the room, opens the voting rules or
 * commits the design, depending on the show type. PrivateAwake looks the widgets up and SetData
 * fills them. Entering runs from TryEnterRoom through the room's loading bar to _EnterLoadedRoom,
 * which waits a limited time for the saved record and then swaps the lobby windows for the
 * decorating one. Committing freezes the top bar, closes the page and then sends, so the reply is
 * handled without the page. Loading bars are held by RoomLoadManager, so the page has to remove
 * its listeners from them.
 */
#include "screens/roompage/UIRoomDetailedMsgPageController.h"

#include <algorithm>
#include <cmath>

#include "analytics/BIBase.h"
#include "analytics/BIGameEvent.h"
#include "analytics/BIRoomAction.h"
#include "analytics/schema/home/home_bi.pb.h"
#include "assets/NewDecoAssetManager.h"
#include "assets/deco/PathManager.h"
#include "assets/tables/TableManager.h"
#include "assets/tables/rows/TableCurrency.h"
#include "assets/tables/rows/TableRoom_ItemType.h"
#include "framework/utils/StringUtils.h"
#include "game/DataVisiter.h"
#include "game/RoomManager.h"
#include "game/cache/CachedDataRoomList.h"
#include "game/player/CachedItemData.h"
#include "game/room/RoomLoadManager.h"
#include "game/room/RoomManagerSupport.h"
#include "platform/assets/AssetCast.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "screens/common/AwardCells.h"
#include "screens/roomlist/ChapterItemBase.h"
#include "screens/roompage/CommitRoadOffers.h"
#include "screens/roompage/CommitStartingExp.h"
#include "ui/GuideSyetem.h"
#include "ui/PopupSubSystem.h"
#include "ui/common/Global.h"
#include "ui/lobby/UILobbyTopController.h"
#include "ui/window/UIManager.h"

namespace {

using RoomManagerSupport::Localized;

constexpr const char* kLobbyBottomWindow = "UILobbyBottom";
constexpr const char* kRoomListWindow = "UIChapterSelect";
constexpr const char* kDecoratingWindow = "UIInHomeBottom";

struct GuideOffer {
    int guideId;
    BiEventHome::GameEventType event;
};
// Each guide id is paired with the funnel event reported when that guide is really shown on the go
// button.
constexpr GuideOffer kGuideOffers[] = {
    {8055, BiEventHome::GAME_EVENT_FUNNEL_POP_ROOM1_INFO},
    {8110, BiEventHome::GAME_EVENT_FUNNEL_POP_ENTER_ROOM2_GUIDE},
    {8265, BiEventHome::GAME_EVENT_FUNNEL_POP_ROOM2_INFO},
};

void ReportFunnel(BiEventHome::GameEventType event) {
    BIGameEvent::SetData(event, BiEventHome::GAME_POSITION_NONE, "success", "", "", "", 0, false);
}

void CloseGuide() {
    if (GuideSyetem::Instance) GuideSyetem::Instance->Guide_Click();
}

// A window can be known to the manager and still be closed, so finding it is not enough.
bool IsOpen(const std::string& windowName) {
    const engine::Ref<UIWindow> window = UIManager::Instance()->GetUIWindow<UIWindow>(windowName);
    return window && window->mIsOpen;
}

// Gives an empty reference when the bar is missing or closed, so callers need a single test for
// both.
engine::Ref<UILobbyTopController> OpenTopBar() {
    const auto bar =
        UIManager::Instance()->GetUIWindow<UILobbyTopController>(UILobbyTopController::kWindowName);
    return bar && bar->mIsOpen ? bar : engine::Ref<UILobbyTopController>();
}

// The open top bar follows the balances again and shows them.
void ReleaseTopBar() {
    // The ban is lifted before RefreshData, so that the refresh is not asked for while the bar is
    // still frozen.
    if (const auto bar = OpenTopBar()) {
        bar->SetBanRefresh(false);
        bar->RefreshData();
    }
}

// A missing parent, path or component gives an empty reference instead of a failure; callers test
// the result before using it.
template <class T>
engine::Ref<T> ComponentAt(const engine::Ref<engine::SceneObject>& parent, const std::string& path) {
    if (!parent) return {};
    const engine::Ref<engine::Transform> found = parent->GetTransform()->Find(path);
    return found ? found->GetSceneObject()->GetComponent<T>() : engine::Ref<T>();
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

// SetData comes after OpenWindow because it writes into the widgets that PrivateAwake looks up. If
// the window cannot be had as this page, nothing is filled.
void UIRoomDetailedMsgPageController::ShowRoomDetailMsgUI(uint32_t roomId, ShowType showType) {
    const auto page = UIManager::Instance()
                          ->OpenWindow(kWindowName, UIWindowType::PopupTip, UIWindowLayer::TipsHasGuide)
                          .As<UIRoomDetailedMsgPageController>();
    if (page) page->SetData(roomId, showType);
}

void UIRoomDetailedMsgPageController::PrivateAwake() {
    // The tablet and the phone layouts are separate subtrees with the same child paths, so each
    // lookup below has to start at the chosen one.
    const engine::Ref<engine::SceneObject> content =
        Global::GetParObjByPlatform(GetSceneObject(), "MasterContentIPAD", "MasterContent");
    RoomName = GetItem<engine::Text>("RoomName", content);
    RoomSimpleDescribe = GetItem<engine::Text>("RoomSimpleDescribe", content);
    RoomCostValue = GetItem<engine::Text>("RoomCost/RoomCostValue", content);
    RoomCostType = GetItem<engine::Image>("RoomCost/RoomCostType", content);
    AwardGrid = GetItem("RoomAward/AwardGrid", content);
    RoomDetailedDescribe = GetItem<engine::Text>("RoomDetailedDescribe", content);
    StarAward4 = GetItem("RoomDetailAwardScrollView/Viewport/Content/StarAward4", content);
    StarAward5 = GetItem("RoomDetailAwardScrollView/Viewport/Content/StarAward5", content);
    // The click handlers hold this reference and test it, so a click that arrives after the page
    // is gone does nothing.
    const auto self = SelfRef<UIRoomDetailedMsgPageController>();
    BtnGo = BindEvent(
        "BtnGo",
        [self](auto) {
            if (self) self->BtnGo_Click();
        },
        content);
    BtnClose = BindEvent(
        "BtnClose",
        [self](auto) {
            if (self) self->BtnClose_Click();
        },
        content);
    _goLoading = GetItem("Loading", content);
    if (_goLoading) _goLoading->SetActive(false);
    ObjAwardItem = GetItem("Prefab/AwardItem", content);
    LoadSlider = GetItem<engine::Slider>("LoadSlider", content);
    // The download text is looked up below the slider, not below the content root; without a
    // slider the parent passed is empty.
    DownloadText =
        GetItem<engine::Text>("DownloadNoticeGroup/DownloadText",
                              LoadSlider ? LoadSlider->GetSceneObject() : engine::Ref<engine::SceneObject>());
}

// Leaving by the back key has to undo the top bar's ban just as the close button does, or the bar
// would stay frozen after the page.
bool UIRoomDetailedMsgPageController::OnBack() {
    _ReleaseTopBar();
    return UIWindowController::OnBack();
}

// An unknown room leaves the texts, cost and awards as they are, but the button, guides and report
// are still handled. The awards must be set before the star boxes: _SetAwards disposes the handles
// in _listResObject, and the star boxes add their picture loads to that same list.
void UIRoomDetailedMsgPageController::SetData(uint32_t roomId, ShowType showType) {
    _roomId = roomId;
    _showType = showType;
    _tableRoom = CachedDataRoomList::Instance().GetRoomData(roomId);
    if (_tableRoom) {
        _SetTexts(*_tableRoom);
        _SetCost(*_tableRoom);
        _SetAwards(*_tableRoom);
    }
    // The key is read from the widget's own text, so this line depends on the layout and not on
    // the room.
    if (RoomDetailedDescribe) RoomDetailedDescribe->SetText(Localized(RoomDetailedDescribe->GetText()));
    if (_tableRoom && _tableRoom->room_reward4_size() > 0)
        SetStarAward(StarAward4, _tableRoom->room_reward4(0));
    if (_tableRoom && _tableRoom->room_reward5_size() > 0)
        SetStarAward(StarAward5, _tableRoom->room_reward5(0));
    _SetButtonLabel();
    // Only entering depends on a download, so only this type follows the loading bar; the others
    // settle the button at once.
    if (_showType == ShowType::EnterRoom) {
        RegistLoadUI();
    } else {
        SetEnterRoomBtnState(true);
    }
    _OfferGuides();
    _ReportRoomAction(BiEventHome::ROOM_VIEW_INFO, _showType == ShowType::CommonInfo);
    const engine::Ref<engine::SceneObject> content =
        Global::GetParObjByPlatform(GetSceneObject(), "MasterContentIPAD", "MasterContent");
    ChapterItemBase::SetBonus(content, _tableRoom.get(),
                              RoomName ? RoomName->GetSceneObject() : engine::Ref<engine::SceneObject>(),
                              false);
}

void UIRoomDetailedMsgPageController::_SetTexts(const Room& room) {
    SetText(RoomName, Localized(room.room_name()));
    SetText(RoomSimpleDescribe, Localized(room.room_des()));
}

// Only the first cost is shown. A room without a cost keeps what the layout holds.
void UIRoomDetailedMsgPageController::_SetCost(const Room& room) {
    if (room.room_cost_size() == 0) return;
    const Room::Cost& cost = room.room_cost(0);
    if (RoomCostType) RoomCostType->SetSprite(Global::GetCurrencyRes(cost.cost_id(), false));
    SetText(RoomCostValue, std::to_string(cost.cost_num()));
}

void UIRoomDetailedMsgPageController::_SetAwards(const Room& room) {
    // Clearing first keeps a second SetData from adding its cells to those of the previous room.
    _DisposeAwards();
    if (!ObjAwardItem || !AwardGrid) return;
    for (const Reward& reward : room.room_reward())
        AwardCells::Add(_uiAwards, ObjAwardItem, AwardGrid->GetTransform(), AwardItem::Parse(reward), false);
}

// Releases both the award cells and the picture handles of the star boxes. The list is emptied
// afterwards so that no handle is disposed twice when this runs again at destruction.
void UIRoomDetailedMsgPageController::_DisposeAwards() {
    AwardCells::DestroyAll(_uiAwards);
    for (const auto& handle : _listResObject) handle->Dispose();
    _listResObject.clear();
}

// Entering and plain info leave the label empty, so the button keeps its layout text. The commit
// type also opens the top bar here and, in the second guide room, marks guide step 8260 as
// finished.
void UIRoomDetailedMsgPageController::_SetButtonLabel() {
    std::string label;
    if (_showType == ShowType::Vote) {
        label = "&key.UI_ROOM_DETAILS_BUTTON_AboutVoting";
    } else if (_showType == ShowType::CommitRoom) {
        OpenTopUI();
        label = "&key.UI_ROOMDECO_TASKSUBMIT_POPUP_SubmitDesign";
        if (GuideSyetem::IsGuideRoom2(_roomId) && GuideSyetem::Instance)
            GuideSyetem::Instance->SetGuideFinish(8260);
    }
    if (!label.empty()) SetText(ComponentAt<engine::Text>(BtnGo, "Txt"), Localized(label));
}

void UIRoomDetailedMsgPageController::_OfferGuides() {
    if (!GuideSyetem::Instance || !BtnGo) return;
    for (const GuideOffer& offer : kGuideOffers) {
        // The event is copied into the callback, so the report does not depend on the loop still
        // running when the guide system answers.
        GuideSyetem::Instance->GuideShow(BtnGo, offer.guideId, [event = offer.event](bool shown) {
            if (shown) ReportFunnel(event);
        });
    }
}

// The room value and the two node counts come from the current RoomManager and are sent as 0 when
// there is none; the room id and its enter index are sent in either case.
void UIRoomDetailedMsgPageController::_ReportRoomAction(int action, bool inRoom) const {
    const RoomManager* room = RoomManager::Instance;
    const auto roomId = static_cast<int32_t>(_roomId);
    BIRoomAction::SetData(static_cast<BiEventHome::RoomAction>(action), roomId,
                          BIBase::GetRoomEnterIndex(roomId), 0, "", 0, 0,
                          room ? room->GetRoomValue(roomId, true) : 0,
                          room ? room->GetNodeCount(RoomManager::NodeType::NECESSARY, true) : 0,
                          room ? room->GetNodeCount(RoomManager::NodeType::OPTIONAL, true) : 0, inRoom);
}

void UIRoomDetailedMsgPageController::SetStarAward(const engine::Ref<engine::SceneObject>& starObj,
                                                   const Reward& reward) {
    if (!starObj) return;
    const AwardItem award = AwardItem::Parse(reward);
    // The waiting mark goes on before the branches because they end it at different times: a
    // currency hides it within this call, an item only once its sprite has arrived.
    if (const engine::Ref<engine::Transform> loading = starObj->GetTransform()->Find("Loading"))
        loading->GetSceneObject()->SetActive(true);
    if (award.type == ITEM) {
        _SetStarItem(starObj, award.id);
    } else if (award.type == CUR) {
        _SetStarCurrency(starObj, award);
    }
}

void UIRoomDetailedMsgPageController::_SetStarItem(const engine::Ref<engine::SceneObject>& starObj,
                                                   int32_t itemId) {
    const std::shared_ptr<Goods> goods = CachedItemData::Instance().GetGoodsById(itemId);
    // Goods missing from the cache leave the box as it is, with the waiting mark still on.
    if (!goods) return;
    const engine::Ref<engine::Image> icon = ComponentAt<engine::Image>(starObj, "AwardIcon");
    const engine::Ref<engine::Image> priceType = ComponentAt<engine::Image>(starObj, "PriceType");
    // Looked up now and captured by the callback below as a reference, which is tested again when
    // the picture arrives because the box may be gone by then.
    const engine::Ref<engine::Transform> loadingAt = starObj->GetTransform()->Find("Loading");
    const engine::Ref<engine::SceneObject> loading =
        loadingAt ? loadingAt->GetSceneObject() : engine::Ref<engine::SceneObject>();
    const uint32_t currency = StringUtils::StringToUInt(goods->itemPriceType());
    if (NewDecoAssetManager* assets = NewDecoAssetManager::Instance) {
        // The handle is kept so that _DisposeAwards can release the load together with the page or
        // before the next room's awards.
        _listResObject.push_back(assets->GetRes<engine::Sprite>(
            PathManager::GetFullUrlFormResPath(goods->url2dFullUrl()),
            [icon, priceType, loading, currency](const std::shared_ptr<engine::Object>& asset) {
                std::shared_ptr<engine::Sprite> sprite = engine::AsUsable<engine::Sprite>(asset);
                // An unusable asset changes nothing, so the waiting mark stays instead of an empty
                // icon being shown.
                if (!sprite) return;
                if (loading) loading->SetActive(false);
                if (icon) icon->SetSprite(std::move(sprite));
                // The price icon waits for the picture, so both appear together, while the type
                // and price texts below are set without waiting.
                if (priceType) priceType->SetSprite(Global::GetCurrencyRes(currency, false));
            }));
    }
    const TableRoom_ItemType* type =
        DataVisiter::Instance ? DataVisiter::Instance->GetTableItemType(goods->itemType()) : nullptr;
    if (type) SetText(ComponentAt<engine::Text>(starObj, "TxtGoodsType"), Localized(type->Item_Attribute));
    SetText(ComponentAt<engine::Text>(starObj, "PriceType/PriceValue"), std::to_string(goods->itemPrice()));
}

void UIRoomDetailedMsgPageController::_SetStarCurrency(const engine::Ref<engine::SceneObject>& starObj,
                                                       const AwardItem& award) {
    // The sprite lookups take the currency id unsigned, while the table lookup below takes the
    // signed id as parsed.
    const auto currency = static_cast<uint32_t>(award.id);
    if (const auto icon = ComponentAt<engine::Image>(starObj, "AwardIcon"))
        icon->SetSprite(Global::GetCurrencyRes(currency, true));
    if (const auto priceType = ComponentAt<engine::Image>(starObj, "PriceType"))
        priceType->SetSprite(Global::GetCurrencyRes(currency, false));
    const auto row = MirelSDK::TableManager::Instance()->GetTableByID<TableCurrency>(award.id);
    if (row) SetText(ComponentAt<engine::Text>(starObj, "TxtGoodsType"), row->Currency_Name);
    SetText(ComponentAt<engine::Text>(starObj, "PriceType/PriceValue"), std::to_string(award.count));
    // The picture is set at once, so the box stops waiting.
    if (const engine::Ref<engine::Transform> loading = starObj->GetTransform()->Find("Loading"))
        loading->GetSceneObject()->SetActive(false);
}

// A bar that is already open is left alone and _bannedTopBar stays unset, so closing the page
// lifts only a ban that this method placed.
void UIRoomDetailedMsgPageController::OpenTopUI() {
    if (OpenTopBar()) return;
    const auto bar =
        UIManager::Instance()
            ->OpenWindow(UILobbyTopController::kWindowName, UIWindowType::PopupTip, UIWindowLayer::MainTopBar)
            .As<UILobbyTopController>();
    Global::SetLobbyTopBackBtn(false, nullptr);
    if (!bar) return;
    bar->SetBanRefresh(true);
    _bannedTopBar = true;
}

void UIRoomDetailedMsgPageController::_ReleaseTopBar() {
    if (!_bannedTopBar) return;
    // Cleared before the release, so a second way out, such as back after close, does not refresh
    // the bar again.
    _bannedTopBar = false;
    ReleaseTopBar();
}

// The slider and the go button replace each other: true hides the slider and shows the button,
// false does the reverse. For plain info the button stays hidden in both states.
void UIRoomDetailedMsgPageController::SetEnterRoomBtnState(bool state) {
    if (LoadSlider) LoadSlider->GetSceneObject()->SetActive(!state);
    if (BtnGo) BtnGo->SetActive(state && _showType != ShowType::CommonInfo);
}

void UIRoomDetailedMsgPageController::BtnGo_Click() {
    switch (_showType) {
        case ShowType::EnterRoom:
            // The first guide room is left out of this funnel event; entering goes on either way.
            if (!GuideSyetem::IsGuideRoom(_roomId))
                ReportFunnel(BiEventHome::GAME_EVENT_FUNNEL_TAP_ENTER_ROOM2);
            TryEnterRoom(_roomId);
            break;
        case ShowType::Vote:
            // The page closes before the rules open, so the two popups do not lie over each other.
            CloseWindowWithinUIMgr(true);
            UIManager::Instance()->OpenWindow(kVoteRulesWindow, UIWindowType::PopupTip, UIWindowLayer::Tips);
            break;
        case ShowType::CommitRoom:
            _Commit();
            break;
        case ShowType::CommonInfo:
            break;
    }
}

void UIRoomDetailedMsgPageController::BtnClose_Click() {
    _ReleaseTopBar();
    CloseWindowWithinUIMgr(true);
}

// Without a piggy bank the commit carries 0. Without a RoomManager the placed items count as 0, so
// a running activity still gives its current value, up to the limit.
uint32_t UIRoomDetailedMsgPageController::GetPigBankAllValue() const {
    const std::optional<CommitRoadOffers::PigBank> bank = CommitRoadOffers::Get().GetPigBank();
    if (!bank) return 0;
    return bank->CommitValue(RoomManager::Instance ? RoomManager::Instance->GetAllItemValues() : 0);
}

std::string UIRoomDetailedMsgPageController::GetPigBankAcitvityId() const {
    const std::optional<CommitRoadOffers::PigBank> bank = CommitRoadOffers::Get().GetPigBank();
    return bank ? bank->ActivityId : std::string();
}

// Everything the reply needs is gathered before the send: the bank's value and id, whether it was
// already full, and the starting experience. Since the page is closed first, the reply handler
// gets these as plain values and does not use the page.
void UIRoomDetailedMsgPageController::_Commit() {
    const engine::Ref<UILobbyTopController> bar = OpenTopBar();
    // Frozen before the send so that the balances on show do not jump when the reply changes them.
    // A refusal or a failed reply lifts the freeze; after a success it stays on as far as this
    // page is concerned.
    if (bar) bar->SetBanRefresh(true);
    CloseGuide();
    CloseWindowWithinUIMgr(true);
    const uint32_t pigBankValue = GetPigBankAllValue();
    const std::string activityId = GetPigBankAcitvityId();
    const std::optional<CommitRoadOffers::PigBank> bank = CommitRoadOffers::Get().GetPigBank();
    const bool wasFull = bank && bank->IsNowLevelMax;
    // Has to come before the send, because the values from before the commit can no longer be read
    // once the reply has been taken in.
    CommitStartingExp::Keep();
    if (RoomManager* rooms = RoomManager::Instance) {
        // A local refusal sends nothing and never calls back.
        const bool refused = !GuideSyetem::IsGuideRoom(rooms->GetCurrentRoomId()) && !rooms->CheckCommit();
        rooms->C2S_Commit(activityId, pigBankValue,
                          [hadBank = bank.has_value(), wasFull, barFrozen = bool(bar)](bool success) {
                              _OnCommitted(success, hadBank && !wasFull, barFrozen);
                          });
        if (refused && bar) ReleaseTopBar();
    }
    // These reports mark the tap on submit, not its outcome, so they go out without waiting for
    // the reply.
    if (GuideSyetem::IsGuideRoom(_roomId)) ReportFunnel(BiEventHome::GAME_EVENT_FUNNEL_ROOM1_CONFIRM_SUBMIT);
    if (GuideSyetem::IsGuideRoom2(_roomId)) ReportFunnel(BiEventHome::GAME_EVENT_FUNNEL_ROOM2_CONFIRM_SUBMIT);
    _ReportRoomAction(BiEventHome::ROOM_SUBMIT, false);
}

// The bank is read again because the commit may have filled it. Only a change from not full to
// full clears HasTryPopPigBank: a bank that was full before, or absent then, leaves the flag
// alone.
void UIRoomDetailedMsgPageController::_OnCommitted(bool success, bool bankCouldFill, bool barFrozen) {
    CloseGuide();
    const std::optional<CommitRoadOffers::PigBank> bank = CommitRoadOffers::Get().GetPigBank();
    if (bankCouldFill && bank && bank->IsNowLevelMax && PopupSubSystem::Instance)
        PopupSubSystem::Instance->HasTryPopPigBank = false;
    if (!success && barFrozen) ReleaseTopBar();
}

void UIRoomDetailedMsgPageController::TryEnterRoom(uint32_t roomId) {
    // A retry or a second tap replaces the earlier routine, so only the newest one is held.
    if (_loadingRoom) StopRoutine(_loadingRoom);
    _loadingRoom = StartRoutine(_CoOpenInHomeWindow(SelfRef<UIRoomDetailedMsgPageController>(), roomId));
}

engine::Routine UIRoomDetailedMsgPageController::_CoOpenInHomeWindow(
    engine::Ref<UIRoomDetailedMsgPageController> self, uint32_t roomId) {
    const std::shared_ptr<Room> room = CachedDataRoomList::Instance().GetRoomData(roomId);
    RoomManager* rooms = RoomManager::Instance;
    if (!room || !rooms) co_return;
    // A room that is already loaded and current needs neither the download nor the saved record,
    // so the page goes straight to decorating.
    if (rooms->GetCurrentRoomId() == roomId && rooms->IsCurrentRoomReady(false)) {
        self->_GotoHomeSuccess();
        co_return;
    }
    // The state is set before the listeners are renewed because RegistLoadUI adds the finish and
    // value listeners only while the bar is loading. The old ones go first, or the state listener
    // would be registered twice.
    if (self->_roomLoadingSystem) self->_roomLoadingSystem->SetLoadState(LOADSTATE::Loading);
    self->UnRegistloadUI();
    self->RegistLoadUI();
    // Asked for before the load starts, so that the request is already in _savedRoom when the room
    // is ready, even if the load finishes at once.
    self->_RequestSavedRoom(roomId);
    rooms->LoadRoom(roomId, PathManager::GetFullUrlFormResPath(room->resource_full_url()),
                    [self, roomId](engine::Ref<engine::SceneObject> model) {
                        if (self) self->_OnRoomLoaded(roomId, model);
                    });
}

// With a model, the page enters here only if the bar already stands at Loaded; otherwise
// RoomLoadFinish does it later. Without a model, the bar is broken off and the player is offered a
// retry.
void UIRoomDetailedMsgPageController::_OnRoomLoaded(uint32_t roomId,
                                                    const engine::Ref<engine::SceneObject>& model) {
    if (model) {
        if (_roomLoadingSystem && _roomLoadingSystem->LoadState() == LOADSTATE::Loaded) _EnterLoadedRoom();
        return;
    }
    RoomLoadingSystem& bar = RoomLoadManager::Instance().GetOrAdd(roomId);
    bar.BreakLoading();
    const auto self = SelfRef<UIRoomDetailedMsgPageController>();
    Global::ShowMsgBox(
        "&key.UI_POPUP_FAILED_Title", "&key.UI_NTWORKDLFAILED_Content", "&key.UI_BUTTON_Retry",
        [self, roomId] {
            if (self) self->TryEnterRoom(roomId);
        },
        true,
        [roomId] {
            // The bar is looked up again by id when the button is pressed, since the box can stay
            // open for long and the entry may have been removed. This handler does not need the
            // page.
            const auto& bars = RoomLoadManager::Instance().DicRoomLoadingSystem;
            if (const auto found = bars.find(roomId); found != bars.end()) found->second->InitData();
        },
        true);
}

// Must not run twice without UnRegistloadUI in between: the tokens would be overwritten and the
// earlier listeners could no longer be removed. A room without a bar just shows the go button.
void UIRoomDetailedMsgPageController::RegistLoadUI() {
    const auto& bars = RoomLoadManager::Instance().DicRoomLoadingSystem;
    const auto found = bars.find(_roomId);
    _roomLoadingSystem = found != bars.end() ? found->second : nullptr;
    if (!_roomLoadingSystem) {
        SetEnterRoomBtnState(true);
        return;
    }
    const auto self = SelfRef<UIRoomDetailedMsgPageController>();
    // Added in whatever state the bar is, so a download that begins later still switches the
    // button to the slider.
    _stateToken = _roomLoadingSystem->delegateLoadState.Add(
        [self](LOADSTATE state) {
            if (self) self->RoomLoadStateRefresh(state);
        },
        self, "RoomLoadStateRefresh");
    const LOADSTATE state = _roomLoadingSystem->LoadState();
    if (state != LOADSTATE::Loading) {
        SetEnterRoomBtnState(true);
        if (state == LOADSTATE::UnLoad && LoadSlider) LoadSlider->SetValue(0);
        return;
    }
    SetEnterRoomBtnState(false);
    if (LoadSlider) LoadSlider->SetValue(0);
    _finishToken = _roomLoadingSystem->LoadFinish.Add(
        [self] {
            if (self) self->RoomLoadFinish();
        },
        self, "RoomLoadFinish");
    _valueToken = _roomLoadingSystem->LoadValueRefresh.Add(
        [self](float value) {
            if (self) self->RoomLoadValueRefresh(value);
        },
        self, "RoomLoadValueRefresh");
}

// Only the registrations end here; the bar stays in _roomLoadingSystem and OnFixedFrame goes on
// updating it. Resetting the tokens makes a repeated call harmless.
void UIRoomDetailedMsgPageController::UnRegistloadUI() {
    if (!_roomLoadingSystem) return;
    if (_stateToken) _roomLoadingSystem->delegateLoadState.Remove(*_stateToken);
    if (_finishToken) _roomLoadingSystem->LoadFinish.Remove(*_finishToken);
    if (_valueToken) _roomLoadingSystem->LoadValueRefresh.Remove(*_valueToken);
    _stateToken.reset();
    _finishToken.reset();
    _valueToken.reset();
}

void UIRoomDetailedMsgPageController::RoomLoadStateRefresh(LOADSTATE state) {
    switch (state) {
        case LOADSTATE::UnLoad:
            SetEnterRoomBtnState(true);
            break;
        case LOADSTATE::Downing:
            SetEnterRoomBtnState(false);
            SetText(DownloadText, Localized("&key.UI_ROOM_STATUS_Downloading"));
            break;
        case LOADSTATE::Loading:
            SetText(DownloadText, Localized("&key.UI_ROOM_STATUS_Loading"));
            SetEnterRoomBtnState(false);
            break;
        // Nothing to do here, because entering is started by RoomLoadFinish or by the model's
        // arrival.
        case LOADSTATE::Loaded:
            break;
    }
}

void UIRoomDetailedMsgPageController::RoomLoadValueRefresh(float value) {
    if (LoadSlider) LoadSlider->SetValue(value);
}

// Takes its own listener off first, so a repeated finish signal does not come back here.
void UIRoomDetailedMsgPageController::RoomLoadFinish() {
    if (_roomLoadingSystem && _finishToken) _roomLoadingSystem->LoadFinish.Remove(*_finishToken);
    _finishToken.reset();
    _EnterLoadedRoom();
}

// The page drives the bar's progress itself, once per fixed frame, for as long as it holds a bar.
void UIRoomDetailedMsgPageController::OnFixedFrame(float) {
    if (_roomLoadingSystem) _roomLoadingSystem->Update();
}

// Both guide rooms ask for no record, and the empty _savedRoom lets them enter without waiting.
// Callers must have checked that RoomManager exists.
void UIRoomDetailedMsgPageController::_RequestSavedRoom(uint32_t roomId) {
    _savedRoom.reset();
    if (GuideSyetem::IsGuideRoom(roomId) || GuideSyetem::IsGuideRoom2(roomId)) return;
    // The reply writes into this shared object and not into the page, so it may arrive after the
    // page is gone or after a retry has made a newer request.
    auto request = std::make_shared<SavedRoomRequest>();
    _savedRoom = request;
    RoomManager::Instance->C2S_GetRoomRecord(roomId, [request](bool success) {
        request->answered = true;
        request->found = success;
    });
}

void UIRoomDetailedMsgPageController::_EnterLoadedRoom() {
    // The finish signal and the loaded model can both lead here; the flag lets only the first of
    // them start the restore.
    if (_enteringLoadedRoom) return;
    _enteringLoadedRoom = true;
    StartRoutine(_CoRestoreSavedRoom(SelfRef<UIRoomDetailedMsgPageController>(), _savedRoom));
}

engine::Routine UIRoomDetailedMsgPageController::_CoRestoreSavedRoom(
    engine::Ref<UIRoomDetailedMsgPageController> self, std::shared_ptr<const SavedRoomRequest> request) {
    if (request && !request->answered) {
        // Unscaled time keeps the limit running while game time is slowed or paused. When the
        // limit passes, the room opens without waiting for the answer any longer.
        const double deadline = engine::Time::unscaledTime() + kSavedRoomWait;
        // A named awaiter: GCC 12 destroys a temporary one holding a lambda twice.
        const engine::Until answeredOrLate{
            [request, deadline] { return request->answered || engine::Time::unscaledTime() >= deadline; }};
        co_await answeredOrLate;
    }
    // The page may have gone during the wait, and then neither the restore nor the change of
    // windows may happen.
    if (!self) co_return;
    // The saved design goes in before the windows change, so the decorating window opens on the
    // restored room.
    if (request && request->found && RoomManager::Instance) RoomManager::Instance->RestoreSavedRoom();
    self->_GotoHomeSuccess();
}

// The page closes first, then the lobby windows that are open, and the decorating window opens
// last. Nothing after the page's own close uses its members. Unused assets are cleaned at the end,
// when the closed windows no longer need theirs.
void UIRoomDetailedMsgPageController::_GotoHomeSuccess() {
    CachedDataRoomList::Instance().SetListLockedRoomId();
    CloseGuide();
    CloseWindowWithinUIMgr(true);
    UIManager& windows = *UIManager::Instance();
    for (const char* name : {kLobbyBottomWindow, kRoomListWindow}) {
        if (IsOpen(name)) windows.CloseWindow(name, true);
    }
    windows.OpenWindow(kDecoratingWindow, UIWindowType::PopupTip, UIWindowLayer::None);
    if (NewDecoAssetManager::Instance) NewDecoAssetManager::Instance->CleanUnusedAsset(0);
}

// The bar can outlive the page, so its listeners have to be removed here, and picture loads still
// under way are released with the award cells.
void UIRoomDetailedMsgPageController::OnDestroy() {
    UnRegistloadUI();
    _DisposeAwards();
}

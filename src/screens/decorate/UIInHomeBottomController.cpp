/*
 * Runs the decorating screen: the markers floating over the room's picture, the task panel, the
 * item list and the submit chain. Room events subscribed to in OnEnable rebuild markers and raise
 * flags; OnFrame then lays the markers out, draws the picture and refreshes the task panel once
 * per frame, however many changes came in. Taps on bubbles or placed items choose a node and open
 * its item list. Submitting runs as a static routine outside the screen, restarted after each
 * successful purchase, so it checks room and screen again on every run. PrivateAwake has to come
 * before the other steps, as it finds the objects they use.
 */
#include "screens/decorate/UIInHomeBottomController.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

#include "analytics/BIBase.h"
#include "analytics/BIGameEvent.h"
#include "analytics/BIRoomAction.h"
#include "assets/LocaleConfigManager.h"
#include "assets/tables/TableManager.h"
#include "assets/tables/rows/TableGuide.h"
#include "framework/GameplayInfoManager.h"
#include "framework/RoutineManager.h"
#include "framework/SceneObjectFactory.h"
#include "framework/scene/myHelp.h"
#include "game/DataVisiter.h"
#include "game/player/ShopInterface.h"
#include "game/player/ShopMonetisation.h"
#include "game/player/UserData.h"
#include "game/player/UserUtils.h"
#include "game/room/RoomView.h"
#include "game/room/TempUseItemData.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Tweens.h"
#include "screens/decorate/DecoratingMonetisation.h"
#include "screens/decorate/markers/MarkerObject.h"
#include "screens/picker/ItemBase.h"
#include "screens/roompage/UIRoomDetailedMsgPageController.h"
#include "screens/store/UIBoxItemToBuyNoticeController.h"
#include "ui/GuideSyetem.h"
#include "ui/UIRoot.h"
#include "ui/common/Global.h"
#include "ui/lobby/UILobbyBottomController.h"
#include "ui/lobby/UILobbyTopController.h"
#include "ui/window/UIManager.h"

namespace {

using Event = BiEventHome::GameEventType;
using NodeType = RoomManager::NodeType;

// Resource ids as a cost entry carries them; PopupCostShortage chooses its dialog by them.
constexpr uint32_t kEnergy = 1001;
constexpr uint32_t kGem = 1003;
// The guide put on the buy button of the purchase notice, see OfferToBuy.
constexpr int kGuideBuy = 8260;

// The bubble guides in the order they are offered, with the event each reports when it shows.
struct GuideHook {
    // For the bubble guides this is also the TableGuide row whose TargetObjectId names the node to
    // point at.
    int guideId;
    Event shown;
};
constexpr GuideHook kBubbleGuides[] = {
    {8000, BiEventHome::GAME_EVENT_FUNNEL_ROOM1_TAP_SLOT_GUIDE_1},
    {8010, BiEventHome::GAME_EVENT_FUNNEL_ROOM1_TAP_SLOT_GUIDE_2},
    {8020, BiEventHome::GAME_EVENT_FUNNEL_ROOM1_TAP_SLOT_GUIDE_3},
    {8030, BiEventHome::GAME_EVENT_FUNNEL_ROOM1_TAP_SLOT_GUIDE_4},
    {8040, BiEventHome::GAME_EVENT_FUNNEL_ROOM1_TAP_SLOT_GUIDE_5},
    {8115, BiEventHome::GAME_EVENT_FUNNEL_ROOM2_TAP_SLOT_GUIDE_1},
};
// Both are offered whenever the task panel is refreshed with the second submit button showing.
constexpr GuideHook kSubmitGuides[] = {
    {8050, BiEventHome::GAME_EVENT_FUNNEL_ROOM1_TAP_SUBMIT_GUIDE},
    {8255, BiEventHome::GAME_EVENT_FUNNEL_ROOM2_TAP_SUBMIT_GUIDE},
};

// The tutorial nodes whose taps and item selections are reported.
struct TutorialNode {
    int32_t nodeId;
    Event tap;
    Event select;
};
// The slot number in an event can't be worked out from the node id: in the second room 9999805 is
// slot 2 and 9999802 is slot 3. Hence a table instead of arithmetic.
constexpr TutorialNode kTutorialNodes[] = {
    {9999901, BiEventHome::GAME_EVENT_FUNNEL_ROOM1_TAP_SLOT_1, BiEventHome::GAME_EVENT_FUNNEL_ROOM1_SELECT_DECOR_1},
    {9999902, BiEventHome::GAME_EVENT_FUNNEL_ROOM1_TAP_SLOT_2, BiEventHome::GAME_EVENT_FUNNEL_ROOM1_SELECT_DECOR_2},
    {9999903, BiEventHome::GAME_EVENT_FUNNEL_ROOM1_TAP_SLOT_3, BiEventHome::GAME_EVENT_FUNNEL_ROOM1_SELECT_DECOR_3},
    {9999905, BiEventHome::GAME_EVENT_FUNNEL_ROOM1_TAP_SLOT_4, BiEventHome::GAME_EVENT_FUNNEL_ROOM1_SELECT_DECOR_4},
    {9999906, BiEventHome::GAME_EVENT_FUNNEL_ROOM1_TAP_SLOT_5, BiEventHome::GAME_EVENT_FUNNEL_ROOM1_SELECT_DECOR_5},
    {9999801, BiEventHome::GAME_EVENT_FUNNEL_ROOM2_TAP_SLOT_1, BiEventHome::GAME_EVENT_FUNNEL_ROOM2_SELECT_DECOR_1},
    {9999805, BiEventHome::GAME_EVENT_FUNNEL_ROOM2_TAP_SLOT_2, BiEventHome::GAME_EVENT_FUNNEL_ROOM2_SELECT_DECOR_2},
    {9999802, BiEventHome::GAME_EVENT_FUNNEL_ROOM2_TAP_SLOT_3, BiEventHome::GAME_EVENT_FUNNEL_ROOM2_SELECT_DECOR_3},
    {9999803, BiEventHome::GAME_EVENT_FUNNEL_ROOM2_TAP_SLOT_4, BiEventHome::GAME_EVENT_FUNNEL_ROOM2_SELECT_DECOR_4},
    {9999804, BiEventHome::GAME_EVENT_FUNNEL_ROOM2_TAP_SLOT_5, BiEventHome::GAME_EVENT_FUNNEL_ROOM2_SELECT_DECOR_5},
    {9999806, BiEventHome::GAME_EVENT_FUNNEL_ROOM2_TAP_SLOT_6, BiEventHome::GAME_EVENT_FUNNEL_ROOM2_SELECT_DECOR_6},
    {9999807, BiEventHome::GAME_EVENT_FUNNEL_ROOM2_TAP_SLOT_7, BiEventHome::GAME_EVENT_FUNNEL_ROOM2_SELECT_DECOR_7},
    {9999808, BiEventHome::GAME_EVENT_FUNNEL_ROOM2_TAP_SLOT_8, BiEventHome::GAME_EVENT_FUNNEL_ROOM2_SELECT_DECOR_8},
};

// Null means that the node is not part of the tutorial, which the callers take as nothing to
// report.
const TutorialNode* FindTutorialNode(int32_t nodeId) {
    for (const TutorialNode& node : kTutorialNodes) {
        if (node.nodeId == nodeId) return &node;
    }
    return nullptr;
}

void ReportEvent(Event event, BiEventHome::GamePosition position, const std::string& data1 = "",
                 const std::string& data2 = "") {
    BIGameEvent::SetData(event, position, "success", data1, data2, "", 0, true);
}

// Reports a tutorial node's event with the furniture type's name and the node's kind.
void ReportTutorialNode(Event event, int32_t itemTypeId, int32_t nodeId) {
    ReportEvent(event, BiEventHome::GAME_POSITION_IN_DESIGN,
                BiEventHome::FurnitureType_Name(BIBase::GetFunitureType(itemTypeId)), BIBase::GetNodeType(nodeId));
}

// The config stores the node type as a plain number, so the enum is cast for the comparison.
bool IsNodeType(const RoomNode& cfg, NodeType type) {
    return cfg.node_type() == static_cast<uint32_t>(type);
}

// May be null. Callers test it before use, or, like PaysCost, run after a check that has done so.
RoomManager* Model() {
    return RoomManager::Instance;
}

// 0 stands for no room; SubmitMayGoOn turns it down.
uint32_t CurrentRoomId() {
    return Model() ? Model()->GetCurrentRoomId() : 0;
}

// The event is reported from the guide's callback and only if it really opened, so an offer that
// shows nothing leaves no trace in the funnel.
void OfferGuide(const engine::Ref<engine::SceneObject>& target, const GuideHook& hook,
                BiEventHome::GamePosition position) {
    if (!GuideSyetem::Instance) return;
    const Event shown = hook.shown;
    GuideSyetem::Instance->GuideShow(target, hook.guideId, [shown, position](bool opened) {
        if (opened) ReportEvent(shown, position);
    });
}

void CloseShownGuide() {
    if (GuideSyetem::Instance) GuideSyetem::Instance->Guide_Click(nullptr);
}

// A submit run goes on only while its room is loaded and the screen is open.
bool SubmitMayGoOn(uint32_t roomId) {
    // The 0 test matters: with no room loaded, a run started without a room would otherwise
    // compare 0 with 0 and pass.
    if (!Model() || roomId == 0 || Model()->GetCurrentRoomId() != roomId) return false;
    const auto screen = UIManager::Instance()->GetOpenedWindow<UIInHomeBottomController>();
    // A closed window can still be found until it is destroyed, so being found is not enough.
    return screen && screen->mIsOpen;
}

// Expects a positive shortage. Missing energy is turned into its price in gems before the dialog
// opens; missing gems lead through a message box to the gem shop. Another resource shows no
// dialog, though PaysCost still stops the submission.
void PopupCostShortage(const AwardItem& cost, int64_t missing, uint32_t roomId) {
    if (cost.id == static_cast<int32_t>(kEnergy)) {
        DecoratingMonetisation::Get().PopupNoEnoughEnergy(static_cast<uint64_t>(UserUtils::Enegy2Gem(missing)));
    } else if (cost.id == static_cast<int32_t>(kGem)) {
        Global::ShowMsgBox(
            "&key.UI_POPUP_CONFIRM_Title", "&key.UI_ITEM_BUY_FAILEDLACKGEM_Content", "&key.UI_BUTTON_OK",
            [roomId] { ShopMonetisation::Get().PopupGem(static_cast<int32_t>(roomId), nullptr); }, true, nullptr,
            true);
    }
}

// The cost check: true when the balance pays the room's first cost entry (a room without one passes).
bool PaysCost(uint32_t roomId) {
    const std::optional<AwardItem> cost = Model()->GetCurrentRoomCost();
    if (!cost || !UserData::Instance) return true;
    // Signed, so that a surplus comes out negative. A cost of 10 against a balance of 7 gives 3
    // and stops; against 10 it gives 0 and against 25 it gives -15, and both pass.
    const int64_t missing = static_cast<int64_t>(cost->count) - UserData::Instance->getRes(cost->id);
    if (missing < 1) return true;
    PopupCostShortage(*cost, missing, roomId);
    return false;
}

// Opens the purchase notice for one previewed item and gives it three callbacks: opened, buy and
// cancel. The ids are copied out first, so the callbacks hold plain numbers and don't depend on
// the item record still being there when the player answers.
void OfferToBuy(const RoomManager::ItemDataPtr& nextItemToBuy, uint32_t currentRoomId) {
    const int32_t itemId = nextItemToBuy->itemTId;
    const int32_t nodeId = nextItemToBuy->nodeId;
    auto onOpen = [](engine::Ref<engine::SceneObject> buyButton) {
        if (GuideSyetem::Instance) {
            GuideSyetem::Instance->GuideShow(buyButton, kGuideBuy, nullptr, glm::vec2(0), glm::vec2(0), true, -1);
        }
        ReportEvent(BiEventHome::GAME_EVENT_FUNNEL_ROOM2_ITEM_PURCHASE_GUIDE, BiEventHome::GAME_POSITION_NONE);
    };
    auto buy = [itemId, nodeId, currentRoomId] {
        ReportEvent(BiEventHome::GAME_EVENT_FUNNEL_ROOM2_ITEM_PURCHASE, BiEventHome::GAME_POSITION_NONE);
        engine::Log::Info("_CoBuyItemOnCommit, buy item = " + std::to_string(itemId));
        // The waiting cover goes up before the purchase is requested and comes down in its reply,
        // whether that succeeded or failed.
        Global::ShowUIWaiting(10, nullptr);
        ShopInterface::Instance().Buy(
            itemId,
            [](bool result) {
                // Success starts the submit routine again from the top, which finds the next
                // preview. With three unbought items the notice thus appears three times, and the
                // fourth run opens the commit page. A failed purchase ends the chain.
                if (result && RoutineManager::Instance) {
                    RoutineManager::Instance->StartRoutine(UIInHomeBottomController::_CoBuyItemOnCommit());
                }
                Global::HideUIWaiting();
            },
            static_cast<int32_t>(currentRoomId), nodeId);
    };
    // Declining takes the item out of the room and doesn't restart the routine; the player has to
    // press submit again to go on.
    auto cancel = [itemId, nodeId] {
        engine::Log::Info("_CoBuyItemOnCommit, remove item = " + std::to_string(itemId));
        // Checked afresh, as the notice may have stood open for a while.
        if (Model()) Model()->RemoveItem(nodeId);
    };
    UIBoxItemToBuyNoticeController::Open(itemId, onOpen, buy, cancel, "&key.UI_ROOMDECO_TASKSUBMIT_ITEMPOPUP_Title",
                                         "&key.UI_ROOMDECO_TASKSUBMIT_ITEMPOPUP_Content",
                                         "&key.UI_ROOMDECO_TASKSUBMIT_ITEMPOPUP_Buy");
}

}  // namespace

// Wrappers.

UIInHomeBottomController::BubbleLoading::BubbleLoading(int nodeId, engine::Ref<engine::SceneObject> sceneObject)
    : UISceneObjectWrapper(std::move(sceneObject)), _nodeId(nodeId), _goRect(MarkerObject::TakeOver(*this, nodeId)) {
    // Switched on here because _RebuildOneOf, which creates the marker, only places it.
    SetActive(true);
}

float UIInHomeBottomController::BubbleLoading::Size() const {
    return MarkerObject::Height(_goRect);
}

// Both parts are looked up by name in the cloned row. The setters test them, so a row lacking one
// of them still works for the other.
UIInHomeBottomController::TaskItem::TaskItem(engine::Ref<engine::SceneObject> sceneObject)
    : UISceneObjectWrapper(std::move(sceneObject)),
      _textMsg(GetItem<engine::Text>("MsgTxt1")),
      _goFinished(GetItem("FinishedImage")) {}

void UIInHomeBottomController::TaskItem::SetText(const std::string& text) {
    if (_textMsg) _textMsg->SetText(text);
}

void UIInHomeBottomController::TaskItem::SetFinish(bool finished) {
    if (_goFinished) _goFinished->SetActive(finished);
}

// Life.

UIInHomeBottomController::UIInHomeBottomController() = default;
UIInHomeBottomController::~UIInHomeBottomController() = default;

// The order counts. _FindTemplates supplies the rects and the image that the following steps read,
// and the shop helper has to exist before a tap can reach SetShop.
void UIInHomeBottomController::PrivateAwake() {
    // A room left loaded by an earlier stay keeps its items; this stay counts them again.
    if (Model()) Model()->RecountTempUse();
    _FindTemplates();
    _InitRoomInfo();
    _InitShop();
    _camera = Model() ? Model()->GetCamera() : engine::Ref<engine::Camera>();
    ChangeRectByResolution();
    // Without a camera or an image there is no renderer, and _RenderStep then merely clears its
    // flag.
    if (_camera && _roomImg) _sceneRenderer = std::make_unique<SceneRenderer2>("UIInhomeBottomRT", _camera, _roomImg);
    // The button belongs to the lobby's top bar and can outlast this screen, hence the checked
    // reference instead of a bare pointer.
    Global::SetLobbyTopBackBtn(true, [self = SelfRef<UIInHomeBottomController>()] {
        if (self) self->GiveUp();
    });
    SetGuide();
    SetBI();
    _BindEyes();
    // The second guide room can't be left by the back button. This has to follow the call above,
    // which it overrides; ExitHome brings the add buttons back.
    if (GuideSyetem::IsGuideRoom2(CurrentRoomId())) {
        if (const auto top = UIManager::Instance()->GetOpenedWindow<UILobbyTopController>()) top->SetBtnAddState(false);
        Global::SetLobbyTopBackBtn(false, nullptr);
    }
    // Paired with the null in OnDestroy, so monetisation holds the pointer only while the screen
    // lives.
    DecoratingMonetisation::Get().SetOpenedScreen(this);
}

void UIInHomeBottomController::_FindTemplates() {
    const engine::Ref<engine::SceneObject> root = GetSceneObject();
    // Picks the bottom panel of the device's layout. Later lookups start from it, which lets the
    // same child paths serve both layouts.
    const engine::Ref<engine::SceneObject> bottom = Global::GetParObjByPlatform(root, "BottomIPAD", "Bottom");
    _panelRect = root->GetComponent<engine::RectTransform>();
    _bottomRect = bottom ? bottom->GetComponent<engine::RectTransform>() : engine::Ref<engine::RectTransform>();
    _roomImg = GetItem<engine::RawImage>("RawImage");
    _roomImgRect = _roomImg ? _roomImg->GetSceneObject()->GetComponent<engine::RectTransform>()
                            : engine::Ref<engine::RectTransform>();
    // Gathers templates numbered from 1 and stops at the first gap: with 1, 2 and 4 present it
    // takes two. Size n therefore lands at index n - 1, which _GetBubbleTemplate relies on.
    const auto collect = [this](const std::string& prefix, std::vector<engine::Ref<engine::SceneObject>>& list) {
        engine::Ref<engine::SceneObject> found;
        for (int size = 1; TryGetItem(prefix + std::to_string(size), found); ++size) list.push_back(found);
    };
    collect("Float/BtnBlue", _blueBubbleTemplates);
    collect("Float/Btnpurple", _redBubbleTemplates);
    _redPlusTemplate = GetItem("Float/Plus");
    _markNotOwnedTemplate = GetItem("Float/TabImage");
    _goFloat = GetItem("Float");
    _bubbleLoadingTemplate = GetItem("Float/Loading");
    _adsMarksTemplate = GetItem("Float/AdsImage");
}

void UIInHomeBottomController::_InitRoomInfo() {
    // Falls back to the whole screen, so that the lookups below have a root even without a bottom
    // panel.
    const engine::Ref<engine::SceneObject> bottom = _bottomRect ? _bottomRect->GetSceneObject() : GetSceneObject();
    _goTaskTempl = GetItem("SpriteSelect/MsgUI/GoalsGrid/GoalsItemItem", bottom);
    if (_goTaskTempl) {
        // The template is hidden before it is cloned, so both rows are switched on explicitly
        // further down.
        _goTaskTempl->SetActive(false);
        _taskItemNecessary = std::make_unique<TaskItem>(SceneObjectFactory::Clone(_goTaskTempl, {}));
        _taskItemOpt = std::make_unique<TaskItem>(SceneObjectFactory::Clone(_goTaskTempl, {}));
        _taskItemNecessary->SetActive(true);
        _taskItemOpt->SetActive(true);
    }
    _msgUI = GetItem("SpriteSelect/MsgUI", bottom);
    if (_msgUI) _msgUI->SetActive(true);
    _goTips = GetItem("SpriteSelect/MsgUI/MsgTips", bottom);
    _submitGuide = GetItem("SpriteSelect/SelectUI/SubmitGuide", bottom);
    // Shared by both submit buttons, the one on the task panel and the one beside the item list,
    // so they start the same chain.
    const auto submit = [self = SelfRef<UIInHomeBottomController>()](engine::Ref<engine::SceneObject>) {
        if (self) self->TryBuyItemOneByOne();
    };
    _goCommit = BindEvent("SpriteSelect/MsgUI/BtnSubmit", submit, bottom);
    _goCommit2 = BindEvent("SpriteSelect/SelectUI/BtnSubmit", submit, bottom);
    // _UpdateRoomInfoUI restarts this tween when the second submit button comes up.
    _animCommit2 = _goCommit2 ? _goCommit2->GetComponent<engine::TweenAnimation>() : engine::Ref<engine::TweenAnimation>();
    BindEvent(
        "SpriteSelect/MsgUI/BtnMsg",
        [](engine::Ref<engine::SceneObject>) {
            UIRoomDetailedMsgPageController::ShowRoomDetailMsgUI(CurrentRoomId(), UIRoomDetailedMsgPageController::ShowType::CommonInfo);
        },
        bottom);
}

void UIInHomeBottomController::_InitShop() {
    const engine::Ref<engine::SceneObject> bottom = _bottomRect ? _bottomRect->GetSceneObject() : GetSceneObject();
    SelectUI = GetItem("SpriteSelect/SelectUI", bottom);
    // Stays hidden until SetShop receives a real item type.
    if (SelectUI) SelectUI->SetActive(false);
    RawImage = GetItem("RawImage");
    // SetShop calls this helper without testing it, so it has to be made during waking.
    _setChangeShopOrBag = std::make_unique<SetChangeShopOrBag>(WHEREFORM::FromInSideRoom, SelectUI, RawImage);
}

// Gives the room image the viewport's proportions and lets the bottom panel fill what remains
// below it.
void UIInHomeBottomController::ChangeRectByResolution() {
    if (!_roomImgRect) return;
    const float width = _roomImgRect->GetRect().width;
    // Only the height is set from the proportions: a width of 900 with a ratio of 1.5 would give
    // 600. The zero leaves the width to the anchors.
    const glm::vec2 size{0, width / RoomView::XpY};
    _roomImgRect->SetSizeDelta(size);
    engine::Log::Info("ChangeRectByResolution, Screen.width = " + std::to_string(engine::Screen::width()) +
                      ", new size = (" + std::to_string(size.x) + ", " + std::to_string(size.y) + ")");
    if (!_bottomRect || !_panelRect) return;
    const float panelHeight = _panelRect->GetRect().height;
    const float imageY = _roomImgRect->AnchoredPosition().y;
    // Read after the image was resized, so this is the new height; reading it earlier would size
    // the bottom panel for the old picture.
    const float imageHeight = _roomImgRect->GetRect().height;
    // With a panel 1600 high and an image 600 high placed at -100, the bottom panel gets 1600 -
    // 700 + 20 = 920. The extra 20 makes it reach slightly over the picture's lower edge. The
    // offset's sign is dropped by abs.
    _bottomRect->SetSizeDelta(
        {_bottomRect->SizeDelta().x, panelHeight - (std::abs(imageY) + imageHeight) + 20});
}

// The first guide room opens with a welcome box. _CoUpdateAll holds the bubbles back there, and
// confirming the box is what builds them.
void UIInHomeBottomController::SetGuide() {
    if (!GuideSyetem::IsGuideRoom(CurrentRoomId())) return;
    ReportEvent(BiEventHome::GAME_EVENT_FUNNEL_POP_WELCOME, BiEventHome::GAME_POSITION_NONE);
    Global::ShowMsgBox(
        "&key.UI_GUIDE_POPUP_Title", "&key.UI_GUIDE_POPUP_Content", "&key.UI_BUTTON_OK",
        [self = SelfRef<UIInHomeBottomController>()] {
            ReportEvent(BiEventHome::GAME_EVENT_FUNNEL_WELCOME_TAP_CONTINUE, BiEventHome::GAME_POSITION_NONE);
            // The box may be answered after the screen has gone, hence the test.
            if (self) self->_RebuildBubbles();
        },
        false, nullptr, true);
}

void UIInHomeBottomController::SetBI() {
    const uint32_t roomId = CurrentRoomId();
    ReportEvent(GuideSyetem::IsGuideRoom(roomId) ? BiEventHome::GAME_EVENT_FUNNEL_ENTER_ROOM
                                                  : BiEventHome::GAME_EVENT_FUNNEL_ENTER_ROOM2,
                BiEventHome::GAME_POSITION_NONE);
    // Counts this entry before the report below, which asks for the room's enter index.
    if (const auto save = MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>()) {
        auto& entries = save->Bi().DicEnterRoomIndex();
        const std::string key = std::to_string(roomId);
        const int32_t* count = entries.Find(key);
        // A room without an entry starts at 1; a stored 4 becomes 5.
        entries.Set(key, count ? *count + 1 : 1);
    }
    _ReportRoomAction(BiEventHome::ROOM_ENTER, static_cast<int32_t>(roomId));
}

void UIInHomeBottomController::_BindEyes() {
    // Kept from waking, so the toggle's reports name the room this stay began with.
    _eyesRoomId = static_cast<int32_t>(CurrentRoomId());
    const auto toggle = BindValueChange("ToggleEyes", [this](bool on) { _OnToggleEyes(on); });
    // Moves the toggle by the same offset that _CreateBubble takes off ceiling lamp bubbles under
    // the same condition.
    if (toggle && Global::IsQiLiuHai()) {
        const auto transform = toggle->GetSceneObject()->GetTransform();
        transform->SetLocalPosition(transform->LocalPosition() - Global::IphoneXoffset);
    }
}

// On means a clear view: the whole floating layer with its markers is hidden, and it returns when
// the toggle goes off. Both directions are reported.
void UIInHomeBottomController::_OnToggleEyes(bool on) {
    _ReportRoomAction(BiEventHome::ROOM_PREVIEW, _eyesRoomId);
    if (_goFloat) _goFloat->SetActive(!on);
}

// Adds the room's state at this moment: its value and how many necessary and optional nodes are
// filled. Without a model nothing is reported, so callers must report before the room goes away.
void UIInHomeBottomController::_ReportRoomAction(int action, int32_t roomId) const {
    RoomManager* room = Model();
    if (!room) return;
    BIRoomAction::SetData(static_cast<BiEventHome::RoomAction>(action), roomId, BIBase::GetRoomEnterIndex(roomId), 0,
                          "", 0, 0, room->GetCurrentRoomValue(true), room->GetNodeCount(NodeType::NECESSARY, true),
                          room->GetNodeCount(NodeType::OPTIONAL, true), true);
}

// May run repeatedly; _subscribed keeps a second enabling from registering the handlers twice.
void UIInHomeBottomController::OnEnable() {
    if (Model() && !_subscribed) {
        // A closed screen waits for its destruction at the end of the frame and follows the room no longer.
        _nodesChangeToken = Model()->AddOnNodesChange([this](const std::set<int32_t>& ids) {
            if (mIsOpen) OnRoomNodeChanged(ids);
        });
        _roomChangeToken = Model()->AddOnRoomChange([this] {
            if (mIsOpen) OnRoomChange();
        });
        _subscribed = true;
    }
    // The room may have been loaded before the handlers were registered, so the first build is
    // started by hand instead of waiting for an event.
    OnRoomChange();
    // Works off the flags just raised, so markers and task panel are ready at once. The zero keeps
    // the jump timer where it is.
    OnFrame(0);
}

// Also called by OnDestroy; the flag makes the second call do nothing. If the model has already
// gone, there is nothing left to unregister from.
void UIInHomeBottomController::OnDisable() {
    if (!_subscribed) return;
    if (Model()) {
        Model()->RemoveOnNodesChange(_nodesChangeToken);
        Model()->RemoveOnRoomCHange(_roomChangeToken);
    }
    _subscribed = false;
}

// Unsubscribes first, so that no room event reaches a screen being taken apart. The item list is
// disposed of before its helper is released.
void UIInHomeBottomController::OnDestroy() {
    OnDisable();
    if (_sceneRenderer) _sceneRenderer->Dispose();
    if (_setChangeShopOrBag) _setChangeShopOrBag->DisposeItemList();
    _setChangeShopOrBag.reset();
    DecoratingMonetisation::Get().SetOpenedScreen(nullptr);
}

// Room changes.

void UIInHomeBottomController::OnRoomChange() {
    // Ids from the previous room mean nothing in the new one. They are cleared directly, without
    // deselecting a bubble, since a room change rebuilds the markers anyway.
    _selectedNodeId = 0;
    _selectedItemUnitId = 0;
    _CoUpdateAll();
    _needUpdateRoomInfo = true;
}

// An empty set changes nothing, so it asks for no redraw or panel refresh either.
void UIInHomeBottomController::OnRoomNodeChanged(const std::set<int32_t>& ids) {
    if (ids.empty()) return;
    _CoOnRoomNodeChanged(ids);
}

// Both refreshes do all their work at once, as their routines' single step would.
void UIInHomeBottomController::_CoUpdateAll() {
    _needRender = true;
    // In the first guide room the bubbles wait for the welcome box, see SetGuide.
    if (!GuideSyetem::IsGuideRoom(CurrentRoomId())) _RebuildBubbles();
    _RebuildMarks();
    _RebuildBubbleLoading();
    _RebuildAdsMarks();
}

void UIInHomeBottomController::_CoOnRoomNodeChanged(const std::set<int32_t>& ids) {
    RoomManager* room = Model();
    if (!room) return;
    const bool guideRoom = GuideSyetem::IsGuideRoom(CurrentRoomId());
    for (const int32_t nodeId : ids) {
        // Null for a node with nothing placed on it. The marker rules below read that as not
        // wanted and remove a marker left from before.
        const RoomManager::ItemData* record = room->GetItem(nodeId);
        _RebuildOneBubble(nodeId);
        // The first guide room shows no marks for unbought items; _RebuildMarks clears them there
        // as well.
        if (!guideRoom) _RebuildOneMark(nodeId, record);
        _RebuildOneBubbleLoading(nodeId, record);
        _RebuildOneAdsMark(nodeId, record);
    }
    // Raised once for the whole batch; the work is done in the next frame.
    _needRender = true;
    _needUpdateRoomInfo = true;
}

// Frames.

void UIInHomeBottomController::OnFrame(float deltaTime) {
    // The shop helper goes first: if it changes the room, the flags are raised before the steps
    // below look at them and the change shows in the same frame.
    _DoUpdate();
    _SimulateStep();
    _RenderStep();
    _RoomInfoStep();
    _JumpStep(deltaTime);
}

void UIInHomeBottomController::_DoUpdate() {
    if (_setChangeShopOrBag) _setChangeShopOrBag->DoUpdata();
}

// Runs the layout that pushes overlapping markers apart. Rebuilding ten markers in one frame still
// costs a single run.
void UIInHomeBottomController::_SimulateStep() {
    if (!_needSimulateBubbleAndMarkPos) return;
    // The list holds bare pointers, and markers may have been destroyed since the last run, so it
    // is filled anew from the maps.
    _needSimulateFDGNode.clear();
    for (const auto& [nodeId, bubble] : _bubbles) _needSimulateFDGNode.push_back(bubble.get());
    for (const auto& [nodeId, mark] : _markNotOwned) _needSimulateFDGNode.push_back(mark.get());
    // Loading markers are left out: they stay exactly where their node is.
    for (const auto& [nodeId, mark] : _adsMarks) _needSimulateFDGNode.push_back(mark.get());
    // The layout reports by type and node id, and _OnFDGSetPosition turns that back into a marker.
    _bubbleFdg.StartSimulatePos(_needSimulateFDGNode,
                                [this](UIFDGNode::UIFDGNodeType type, int id, const forcegraph::AbstractVector& p) {
                                    _OnFDGSetPosition(type, id, p);
                                });
    _needSimulateBubbleAndMarkPos = false;
}

void UIInHomeBottomController::_RenderStep() {
    if (!_needRender) return;
    if (_sceneRenderer) _sceneRenderer->Render(kRenderDelay);
    _needRender = false;
}

void UIInHomeBottomController::_RoomInfoStep() {
    if (!_needUpdateRoomInfo) return;
    _UpdateRoomInfoUI();
    _needUpdateRoomInfo = false;
}

// Counts frame time towards the next round of jumps. _ShowItemListOfNode also sets the timer back,
// so bubbles keep still for a full interval after the player has opened a list.
void UIInHomeBottomController::_JumpStep(float deltaTime) {
    _triggerNowTime += deltaTime;
    if (_triggerNowTime < kJumpInterval) return;
    StartRoutine(BubbleJump(SelfRef<UIInHomeBottomController>()));
    // Back to zero instead of less one interval: a very long frame starts one round, not several
    // in a row.
    _triggerNowTime = 0;
}

// Bubble jumps.

engine::Routine UIInHomeBottomController::BubbleJump(engine::Ref<UIInHomeBottomController> self) {
    // A running guide has a nonzero id; the bubbles keep still then, so they don't compete with
    // it.
    if (!self || (GuideSyetem::Instance && GuideSyetem::Instance->_guideId != 0)) co_return;
    // Bubbles can come and go while the routine waits, which would upset a loop over the map
    // itself. The copied keys stay valid, and _JumpOne looks each of them up again.
    const std::vector<int32_t> snapshot = self->_bubbles.Keys();
    for (const int32_t nodeId : snapshot) {
        // The screen may have been destroyed during the previous wait.
        if (!self) co_return;
        // The bubbles take turns: the next step starts only after this one has finished, which
        // makes the jumps run through the room one after another.
        const engine::RoutineHandle step = self->StartRoutine(WaitTime(0, [self, nodeId] {
            if (self) self->_JumpOne(nodeId);
        }));
        // A named awaiter: GCC 12 destroys a temporary one holding a lambda twice.
        const engine::Until stepOver{[step] { return !step.Running(); }};
        co_await stepOver;
    }
}

// Necessary nodes come first. With two necessary and three optional bubbles on screen only the two
// jump; once no necessary bubble is left, the optional ones do.
void UIInHomeBottomController::_JumpOne(int32_t nodeId) {
    try {
        const NodeType wanted = HasNecessaryBubble() ? NodeType::NECESSARY : NodeType::OPTIONAL;
        const RoomNode* cfg = Model() ? Model()->GetRoomNodeCfg(nodeId) : nullptr;
        const std::unique_ptr<UIBubble>* bubble = _bubbles.Find(nodeId);
        // The bubble may have gone since the keys were copied, or be of the kind that isn't
        // jumping now.
        if (!cfg || !bubble || !IsNodeType(*cfg, wanted)) return;
        const engine::Ref<engine::Animator> animator = (*bubble)->GetSceneObject()->GetComponent<engine::Animator>();
        if (!animator) return;
        // Held for one frame and then cleared, so the flag acts as a single trigger and the jump
        // doesn't repeat by itself.
        animator->SetBool(kJump, true);
        StartRoutine(WaitOneFrame([animator] {
            if (animator) animator->SetBool(kJump, false);
        }));
    } catch (const std::exception& error) {
        Global::LogError(error.what());
    }
}

engine::Routine UIInHomeBottomController::WaitTime(float times, std::function<void()> recall) {
    co_await engine::Seconds{times};
    if (recall) recall();
}

engine::Routine UIInHomeBottomController::WaitOneFrame(std::function<void()> recall) {
    co_await engine::NextFrame{};
    if (recall) recall();
}

// Looks at the bubbles on screen, not at the room's node counts, so a necessary node that shows no
// bubble doesn't keep the optional ones from jumping.
bool UIInHomeBottomController::HasNecessaryBubble() const {
    if (!Model()) return false;
    for (const auto& [nodeId, bubble] : _bubbles) {
        const RoomNode* cfg = Model()->GetRoomNodeCfg(nodeId);
        if (cfg && IsNodeType(*cfg, NodeType::NECESSARY)) return true;
    }
    return false;
}

// Taps.

void UIInHomeBottomController::OnPointerClick(const engine::PointerEventData& eventData) {
    _OnPointerClick(eventData.position);
}

// Resolves a tap on the picture. Empty space closes the item list, a first tap on an item opens
// its list with that item chosen, and a second tap on the same item takes it out and offers the
// list for the bare node.
void UIInHomeBottomController::_OnPointerClick(glm::vec2 screenPoint) {
    try {
        const engine::Ref<engine::SceneObject> clicked = myHelp::GetClickedUIObj();
        RoomManager* room = Model();
        // Bubbles and buttons lie over the picture. Only a tap that lands on the picture itself is
        // followed into the room; the others have their own handlers.
        if (!clicked || clicked->Name() != "RawImage" || !room) return;
        const engine::Ray ray =
            _camera ? _camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0}) : engine::Ray{};
        const auto hit = GameplayInfoManager::Instance
                             ? GameplayInfoManager::Instance->QueryByRaycast(
                                   ray, engine::LayerMask::GetMask({"Item"}), kTapDistance, kTapDepth)
                             : std::nullopt;
        // Nothing hit: the selection is dropped, the task panel returns, and the type -1 tells
        // SetShop to close the list.
        if (!hit) {
            _selectedItemUnitId = 0;
            _SetSelectedNodeId(0);
            _ShowTaskPanel(true);
            SetShop(room->GetCurrentRoomId(), 0, -1, 0, {});
            return;
        }
        const int32_t unitId = hit->id;
        // Not an item of the room; the selection stays as it was.
        if (unitId <= 0) return;
        const int32_t nodeId = room->GetNodeIdByItemUnitId(unitId);
        // Compared with the previous tap, so this has to come before the field is overwritten
        // below.
        if (unitId == _selectedItemUnitId) {
            _SetSelectedNodeId(nodeId);
            _ShowTaskPanel(false);
            room->RemoveItem(nodeId);
            // 0 stands for no item, since the node has just been emptied.
            _ShowItemListOfNode(nodeId, 0);
            return;
        }
        _selectedItemUnitId = unitId;
        _SetSelectedNodeId(nodeId);
        const RoomManager::ItemData* record = room->GetItem(nodeId);
        _ShowTaskPanel(false);
        // Without a record there is no item to mark, and the list keeps its state.
        if (record) _ShowItemListOfNode(nodeId, record->itemTId);
    } catch (const std::exception& error) {
        engine::Log::Info(std::string("异常：") + error.what());
    }
}

// A bubble marks a node waiting for an item, so its list opens with none chosen. A guide pointing
// at the bubble is closed first, as the tap has answered it.
void UIInHomeBottomController::_OnClickBubble(int nodeId, engine::Ref<engine::Button>) {
    CloseShownGuide();
    _SetSelectedNodeId(nodeId);
    _ShowTaskPanel(false);
    _ShowItemListOfNode(nodeId, 0);
    engine::Log::Info("_OnClickBubble, node id = " + std::to_string(nodeId));
}

void UIInHomeBottomController::_SetSelectedNodeId(int32_t nodeId) {
    // The earlier bubble may no longer exist, for example after an item took its place, so it is
    // looked up by id.
    if (const std::unique_ptr<UIBubble>* previous = _bubbles.Find(_selectedNodeId)) (*previous)->Select(false);
    _selectedNodeId = nodeId;
}

void UIInHomeBottomController::_ShowTaskPanel(bool show) {
    if (_msgUI) _msgUI->SetActive(show);
}

void UIInHomeBottomController::_ShowItemListOfNode(int32_t nodeId, int32_t itemTId) {
    // Restarts the wait for the next jumps, see _JumpStep.
    _triggerNowTime = 0;
    RoomManager* room = Model();
    if (!room) return;
    const RoomNode* cfg = room->GetRoomNodeCfg(nodeId);
    // A node without a config gives the type -1, which closes the list.
    SetShop(room->GetCurrentRoomId(), nodeId, cfg ? cfg->node_item_type() : -1, itemTId, room->GetRoomNodeBox(nodeId));
}

// Types below 1 mean that there is nothing to offer, and the list is hidden. Otherwise the tap is
// reported and the shop helper fills the list for the node, with itemId as the chosen item or 0
// for none.
void UIInHomeBottomController::SetShop(uint32_t roomId, int32_t nodeId, int32_t typeId, int32_t itemId,
                                       engine::Ref<engine::BoxCollider> box) {
    if (typeId < 1) {
        if (SelectUI) SelectUI->SetActive(false);
        return;
    }
    SetClickBubbleBI(roomId, nodeId, typeId);
    if (SelectUI) SelectUI->SetActive(true);
    // Copied before the next statement moves box away.
    _boxCollider = box;
    _setChangeShopOrBag->RunLogic(roomId, typeId, itemId, std::move(box), nodeId,
                                  [this](ItemBase& cell) { AnyItemClick(cell); });
}

// Runs for placed items as well as bubbles, since both open the list through SetShop. Nodes
// outside the tutorial table are passed over.
void UIInHomeBottomController::SetClickBubbleBI(uint32_t, int32_t nodeId, int32_t typeId) const {
    if (const TutorialNode* node = FindTutorialNode(nodeId)) ReportTutorialNode(node->tap, typeId, nodeId);
}

void UIInHomeBottomController::AnyItemClick(ItemBase& cell) {
    SetSelectItemBI(cell);
}

void UIInHomeBottomController::SetSelectItemBI(ItemBase& cell) const {
    // Taken from the cell itself, so the report names the node the list was filled for.
    const int32_t nodeId = cell.itemData.selectedNodeId;
    const TutorialNode* node = FindTutorialNode(nodeId);
    if (node && cell.itemData.goods) ReportTutorialNode(node->select, cell.itemData.goods->itemType(), nodeId);
}

void UIInHomeBottomController::_OnClickShopItem(int32_t itemId) {
    engine::Log::Info("_OnClickShopItem, item Id = " + std::to_string(itemId));
    // Places the item on the chosen node. Markers and task panel aren't touched here; they follow
    // the node changes subscribed to in OnEnable.
    if (RoomManager* room = Model()) room->AddItem(_selectedNodeId, itemId);
}

// Keeps a count per item: 1 adds one, starting from zero for a new id, and 0 takes one off an
// entry that exists. The entry stays in the map when it reaches zero. Other control types change
// nothing.
void UIInHomeBottomController::SetCachedGoods(int32_t goodsId, int controlType) {
    if (controlType == 1) {
        ++_dicRoomCachedGoods[goodsId];
    } else if (controlType == 0) {
        if (const auto found = _dicRoomCachedGoods.find(goodsId); found != _dicRoomCachedGoods.end()) --found->second;
    }
}

// Task panel.

void UIInHomeBottomController::_UpdateRoomInfoUI() {
    RoomManager* room = Model();
    if (!room || !_taskItemNecessary || !_taskItemOpt) return;
    const LocaleConfigManager& locale = LocaleConfigManager::Registered();
    const int32_t necessaryTotal = room->GetNodeCount(NodeType::NECESSARY, false);
    const int32_t necessaryDone = room->GetNodeCount(NodeType::NECESSARY, true);
    const int32_t optionalTotal = room->GetNodeCount(NodeType::OPTIONAL, false);
    const int32_t optionalDone = room->GetNodeCount(NodeType::OPTIONAL, true);
    // A room without necessary nodes counts as done straight away, as 0 >= 0.
    const bool done = necessaryDone >= necessaryTotal;
    // Read before the button is switched below. Otherwise the tween would start again at each
    // refresh while the button is already up.
    const bool wasShown = _goCommit2 && _goCommit2->ActiveSelf();
    const bool guideRoom2 = GuideSyetem::IsGuideRoom2(room->GetCurrentRoomId());

    _taskItemNecessary->SetText(locale.GetLocalizedStringWithFormats(
        "&key.UI_ROOMDECO_TASK_DETAIL_BlueNode", {FormatArg{necessaryDone}, FormatArg{necessaryTotal}}));
    _taskItemNecessary->SetFinish(done);
    if (_goCommit) _goCommit->SetActive(done);
    // In the second guide room finishing the necessary nodes is not enough; the button waits for
    // the optional ones further down.
    if (_goCommit2) _goCommit2->SetActive(done && !guideRoom2);
    if (done && !wasShown && _animCommit2) _animCommit2->Restart();
    if (_goTips) _goTips->SetActive(!done);

    // The row is hidden when the room has no optional nodes, instead of showing 0 of 0.
    _taskItemOpt->SetActive(optionalTotal > 0);
    if (optionalTotal > 0) {
        _taskItemOpt->SetText(locale.GetLocalizedStringWithFormats(
            "&key.UI_ROOMDECO_TASK_DETAIL_PurpleNode", {FormatArg{optionalDone}, FormatArg{optionalTotal}}));
        _taskItemOpt->SetFinish(optionalDone >= optionalTotal);
        // The second guide room asks for everything: with 3 of 3 necessary and 1 of 2 optional
        // nodes the button stays away, and at 2 of 2 it appears.
        if (guideRoom2 && done && optionalDone >= optionalTotal) {
            if (_goCommit2) _goCommit2->SetActive(true);
            if (!wasShown && _animCommit2) _animCommit2->Restart();
        }
    }
    // Asked last, once the button's state is settled, so the guides are offered only with a button
    // to point at.
    if (_goCommit2 && _goCommit2->ActiveSelf()) {
        for (const GuideHook& hook : kSubmitGuides) OfferGuide(_submitGuide, hook, BiEventHome::GAME_POSITION_NONE);
    }
}

// Markers.

glm::vec3 UIInHomeBottomController::_DesignImgViewportPos2DesignPanelPos(glm::vec2, glm::vec3 position) const {
    const auto root = UIRoot::Instance();
    // Without a root the positions pass through unscaled.
    glm::vec2 scale = root ? root->GetScreenCanvasScale() : glm::vec2(1);
    // A canvas that isn't laid out yet can report zero, and dividing by it would throw the markers
    // to infinity.
    if (scale.x == 0 || scale.y == 0) scale = glm::vec2(1);
    // Screen pixels become canvas units: (600, 300) at a scale of 2 gives (300, 150). The depth is
    // dropped.
    return {position.x / scale.x, position.y / scale.y, 0};
}

glm::vec3 UIInHomeBottomController::_ScreenPos2DesignImgViewportPos(glm::vec2 viewportSize,
                                                                    glm::vec3 screenPosition) const {
    return _DesignImgViewportPos2DesignPanelPos(viewportSize, screenPosition);
}

// The starting point of a marker: its node's place on screen in panel units, or the origin when
// there is no model. The layout may move the marker from there.
glm::vec3 UIInHomeBottomController::_MarkerPosition(int32_t nodeId) const {
    const glm::vec3 screenPosition = Model() ? Model()->GetRoomNodeScreenPos(nodeId) : glm::vec3(0);
    return _DesignImgViewportPos2DesignPanelPos(RoomView::Instance().GetViewportRectSize(), screenPosition);
}

// Blue templates serve necessary nodes and red ones optional nodes, chosen by the size of the item
// type. An unknown type, node kind or size gets the first blue template, or an empty reference if
// none was found.
engine::Ref<engine::SceneObject> UIInHomeBottomController::_GetBubbleTemplate(const RoomNode& cfg) const {
    const engine::Ref<engine::SceneObject> fallback =
        _blueBubbleTemplates.empty() ? engine::Ref<engine::SceneObject>() : _blueBubbleTemplates.front();
    const TableRoom_ItemType* itemType =
        DataVisiter::Instance ? DataVisiter::Instance->GetTableItemType(cfg.node_item_type()) : nullptr;
    if (!itemType) {
        engine::Log::Info("cant get item type : node id = " + std::to_string(cfg.node_id()) +
                          ", item type = " + std::to_string(cfg.node_item_type()));
        return fallback;
    }
    const std::vector<engine::Ref<engine::SceneObject>>* list = nullptr;
    if (IsNodeType(cfg, NodeType::NECESSARY)) list = &_blueBubbleTemplates;
    if (IsNodeType(cfg, NodeType::OPTIONAL)) list = &_redBubbleTemplates;
    const int size = itemType->Item_Size;
    // Sizes count from 1. With three templates, size 3 takes index 2 while sizes 0 and 4 fall
    // back.
    if (!list || size < 1 || size > static_cast<int>(list->size())) return fallback;
    return (*list)[static_cast<size_t>(size - 1)];
}

engine::Ref<engine::SceneObject> UIInHomeBottomController::_GetPlusTemplate(int32_t) const {
    return _redPlusTemplate;
}

engine::Ref<engine::SceneObject> UIInHomeBottomController::_ClonePlus(int32_t nodeId) const {
    const RoomNode* cfg = Model() ? Model()->GetRoomNodeCfg(nodeId) : nullptr;
    return SceneObjectFactory::Clone(_GetPlusTemplate(cfg ? static_cast<int32_t>(cfg->node_type()) : 0), {});
}

// Builds a bubble ready to be shown, or returns null for a node without a config, which the
// callers skip.
std::unique_ptr<UIBubble> UIInHomeBottomController::_CreateBubble(int32_t nodeId,
                                                                  const RoomManager::NodeShowStatus& status) {
    const RoomNode* cfg = Model() ? Model()->GetRoomNodeCfg(nodeId) : nullptr;
    if (!cfg) return nullptr;
    const bool isLamp = BIBase::GetFunitureType(cfg->node_item_type()) == BiEventHome::FURNITURE_TYPE_CEILING_LAMP;
    auto bubble = std::make_unique<UIBubble>(nodeId, SceneObjectFactory::Clone(_GetBubbleTemplate(*cfg), {}), "Icon",
                                             "", isLamp);
    // Hidden until it has been placed, so it doesn't flash up at the template's position.
    bubble->SetActive(false);
    bubble->SetOnClick([self = SelfRef<UIInHomeBottomController>()](int id, engine::Ref<engine::Button> button) {
        if (self) self->_OnClickBubble(id, std::move(button));
    });
    // A followed node adds a plus to the bubble; ids of 0 and below mean that there is none.
    if (status.followNodeId > 0) bubble->AddPlus(status.followNodeId, _ClonePlus(nodeId));
    glm::vec3 position = _MarkerPosition(nodeId);
    // Ceiling lamp bubbles take the same offset as the eyes toggle.
    if (isLamp && Global::IsQiLiuHai()) position -= Global::IphoneXoffset;
    bubble->SetPosition(position, SceneObjectWrapper::Self);
    bubble->SetActive(true);
    return bubble;
}

// The scene objects are destroyed explicitly, and before the map is cleared, because the markers
// are what leads to them.
void UIInHomeBottomController::_DestroyAll(auto& markers) {
    for (auto& [nodeId, marker] : markers) SceneObjectFactory::Destroy(marker->GetSceneObject());
    markers.Clear();
}

// Starts from nothing: the old bubbles go even if there is no room to build new ones for. Only
// nodes whose status says so get a bubble.
void UIInHomeBottomController::_RebuildBubbles() {
    _DestroyAll(_bubbles);
    RoomManager* room = Model();
    const RoomManager::NodeCfgMap* nodes = room ? room->GetCurrentRoomNodes() : nullptr;
    const std::optional<RoomManager::NodeStatusMap> status = room ? room->GetRoomNodeStatus() : std::nullopt;
    if (nodes && status) {
        for (const auto& [nodeId, cfg] : *nodes) {
            const RoomManager::NodeShowStatus* nodeStatus = status->Find(nodeId);
            if (!nodeStatus || !nodeStatus->show) continue;
            if (auto bubble = _CreateBubble(nodeId, *nodeStatus)) _bubbles.Set(nodeId, std::move(bubble));
        }
        _needSimulateBubbleAndMarkPos = true;
    }
    // Offered after the bubbles exist, since the guides point at them.
    SetBubbleGuide();
}

// Brings one node's bubble in line with its status. A bubble that stays is kept and only has its
// plus renewed, a missing one is created and an unwanted one destroyed.
void UIInHomeBottomController::_RebuildOneBubble(int32_t nodeId) {
    const std::optional<RoomManager::NodeStatusMap> status = Model() ? Model()->GetRoomNodeStatus() : std::nullopt;
    if (!status) return;
    const RoomManager::NodeShowStatus* nodeStatus = status->Find(nodeId);
    const bool show = nodeStatus && nodeStatus->show;
    std::unique_ptr<UIBubble>* bubble = _bubbles.Find(nodeId);
    if (show && bubble) {
        (*bubble)->RemovePlus();
        // The old plus has been removed just before, so a node never carries two and a changed
        // followed node is taken over.
        if (nodeStatus->followNodeId > 0) {
            (*bubble)->AddPlus(nodeStatus->followNodeId, _ClonePlus(nodeId));
        }
    } else if (show) {
        if (auto created = _CreateBubble(nodeId, *nodeStatus)) _bubbles.Set(nodeId, std::move(created));
    } else if (bubble) {
        // Has to precede the removal, which releases the wrapper through which the scene object is
        // reached.
        SceneObjectFactory::Destroy((*bubble)->GetSceneObject());
        _bubbles.Remove(nodeId);
    }
    _needSimulateBubbleAndMarkPos = true;
    SetBubbleGuide();
}

// Shared by the three kinds of marks. Present and wanted leaves the mark untouched, present and
// unwanted destroys it, absent and wanted creates it, and absent and unwanted does nothing. Only
// the two cases that change something go on to ask for a new layout.
template <class Mark>
void UIInHomeBottomController::_RebuildOneOf(MarkMap<Mark>& marks, int32_t nodeId, bool wanted,
                                             const engine::Ref<engine::SceneObject>& templ, bool laidOut) {
    std::unique_ptr<Mark>* present = marks.Find(nodeId);
    if (present && wanted) return;
    if (present) {
        SceneObjectFactory::Destroy((*present)->GetSceneObject());
        marks.Remove(nodeId);
    } else if (wanted) {
        auto mark = std::make_unique<Mark>(nodeId, SceneObjectFactory::Clone(templ, {}));
        mark->SetPosition(_MarkerPosition(nodeId), SceneObjectWrapper::Self);
        marks.Set(nodeId, std::move(mark));
    } else {
        return;
    }
    // False for loading markers, which take no part in the layout.
    if (laidOut) _needSimulateBubbleAndMarkPos = true;
}

// Clears one kind of mark and runs its single-node rule over the whole room, so full and partial
// refreshes share the same condition. With onlyClear it stops after clearing.
template <class Mark>
void UIInHomeBottomController::_RebuildAllOf(
    MarkMap<Mark>& marks, void (UIInHomeBottomController::*rebuildOne)(int32_t, const RoomManager::ItemData*),
    bool onlyClear) {
    _DestroyAll(marks);
    RoomManager* room = Model();
    const RoomManager::NodeCfgMap* nodes = room ? room->GetCurrentRoomNodes() : nullptr;
    if (onlyClear || !nodes) return;
    for (const auto& [nodeId, cfg] : *nodes) (this->*rebuildOne)(nodeId, room->GetItem(nodeId));
}

void UIInHomeBottomController::_RebuildMarks() {
    _RebuildAllOf(_markNotOwned, &UIInHomeBottomController::_RebuildOneMark,
                  GuideSyetem::IsGuideRoom(CurrentRoomId()));
}

void UIInHomeBottomController::_RebuildOneMark(int32_t nodeId, const RoomManager::ItemData* record) {
    // Marks a placed item that isn't bought yet, unless it is hidden for want of its parent: there
    // would be nothing to see under the mark.
    const bool wanted = record && Model() && Model()->NotBuyItem(*record) && !record->hideWithoutParent;
    _RebuildOneOf(_markNotOwned, nodeId, wanted, _markNotOwnedTemplate, true);
}

void UIInHomeBottomController::_RebuildBubbleLoading() {
    _RebuildAllOf(_bubbleLoading, &UIInHomeBottomController::_RebuildOneBubbleLoading, false);
}

void UIInHomeBottomController::_RebuildOneBubbleLoading(int32_t nodeId, const RoomManager::ItemData* record) {
    // Shown while the item's model is still loading. An empty node or a record without an item has
    // nothing to wait for.
    const bool wanted = record && record->item && !record->item->IsLoaded();
    _RebuildOneOf(_bubbleLoading, nodeId, wanted, _bubbleLoadingTemplate, false);
}

void UIInHomeBottomController::_RebuildAdsMarks() {
    _RebuildAllOf(_adsMarks, &UIInHomeBottomController::_RebuildOneAdsMark, false);
}

void UIInHomeBottomController::_RebuildOneAdsMark(int32_t nodeId, const RoomManager::ItemData* record) {
    // Follows the same rule on hidden items as the mark for unbought ones. Both can apply to one
    // node, which is why they live in separate maps.
    const bool wanted = record && record->isFromAds && !record->hideWithoutParent;
    _RebuildOneOf(_adsMarks, nodeId, wanted, _adsMarksTemplate, true);
}

// The guide table names the node, and the bubble map gives its object. The result is empty if the
// row is missing or the node shows no bubble at present.
engine::Ref<engine::SceneObject> UIInHomeBottomController::GetBubbleObjByGuideId(int guideId) const {
    const std::optional<TableGuide> row = MirelSDK::TableManager::Instance()->GetTableByID<TableGuide>(guideId);
    if (!row) return {};
    const std::unique_ptr<UIBubble>* bubble = _bubbles.Find(row->TargetObjectId);
    return bubble ? (*bubble)->GetSceneObject() : engine::Ref<engine::SceneObject>();
}

// Runs after each bubble rebuild, so a guide whose bubble has only now appeared gets its chance.
void UIInHomeBottomController::SetBubbleGuide() {
    for (const GuideHook& hook : kBubbleGuides) {
        OfferGuide(GetBubbleObjByGuideId(hook.guideId), hook, BiEventHome::GAME_POSITION_IN_DESIGN);
    }
}

// Receives a place from the layout. The type has to pick the map, because one node can carry a
// bubble or both kinds of marks under the same id.
void UIInHomeBottomController::_OnFDGSetPosition(UIFDGNode::UIFDGNodeType type, int nodeId,
                                                 const forcegraph::AbstractVector& position) {
    const UIFDGNode* marker = nullptr;
    if (type == UIFDGNode::UIFDGNodeType::Bubble) {
        if (const auto* found = _bubbles.Find(nodeId)) marker = found->get();
    } else if (type == UIFDGNode::UIFDGNodeType::AdsMark) {
        if (const auto* found = _adsMarks.Find(nodeId)) marker = found->get();
    } else if (const auto* found = _markNotOwned.Find(nodeId)) {
        marker = found->get();
    }
    // The lookup goes by id, so a marker removed in the meantime is simply skipped.
    if (!marker) return;
    const engine::Ref<engine::Transform> transform = marker->Transform();
    if (!transform) return;
    // Glides from its present place and keeps its own depth.
    engine::Tweens::LocalMove(transform, {position.x, position.y, transform->LocalPosition().z}, kMarkerMoveTime);
}

// Leaving and submitting.

void UIInHomeBottomController::GiveUp() {
    // Reported first, while the room and its node counts can still be read. The design is then
    // saved before the screen closes.
    _ReportRoomAction(BiEventHome::ROOM_EXIT, static_cast<int32_t>(CurrentRoomId()));
    if (Model()) Model()->C2S_Save();
    ExitHome();
}

void UIInHomeBottomController::ExitHome() {
    CloseWindowWithinUIMgr(true);
    // Drops this stay's temporary item use; PrivateAwake counts it again on the next visit.
    TempUseItemData::Instance().Reset();
    UIManager& manager = *UIManager::Instance();
    const auto top = manager.GetOpenedWindow<UILobbyTopController>();
    // The top bar may still be up from the decorating screen, and then it isn't opened a second
    // time.
    if (!top || !top->mIsOpen) {
        manager.OpenWindow(UILobbyTopController::kWindowName, UIWindowType::PopupTip, UIWindowLayer::MainTopBar);
    }
    manager.OpenWindow(UILobbyBottomController::kWindowName, UIWindowType::PopupTip, UIWindowLayer::MainBottomBar,
                       UIWindowArgs::Of(UILobbyBottomController::LOBBYBOTTOMCHILD::LobbyUI));
    // Looked up again, as it may have been opened just above. Undoes the switch that PrivateAwake
    // makes in the second guide room.
    if (const auto shownTop = manager.GetOpenedWindow<UILobbyTopController>()) shownTop->SetBtnAddState(true);
}

void UIInHomeBottomController::TryBuyItemOneByOne() {
    CloseShownGuide();
    // Started on the shared manager, not on this screen, in the same way as the run after a
    // purchase.
    if (RoutineManager::Instance) RoutineManager::Instance->StartRoutine(_CoBuyItemOnCommit());
    ReportEvent(GuideSyetem::IsGuideRoom(CurrentRoomId()) ? BiEventHome::GAME_EVENT_FUNNEL_ROOM1_TAP_SUBMIT
                                                           : BiEventHome::GAME_EVENT_FUNNEL_ROOM2_TAP_SUBMIT,
                BiEventHome::GAME_POSITION_NONE);
}

// One run handles one step of submitting: it checks the cost, then either offers the first
// unbought item or, when none is left, opens the page that commits the room.
engine::Routine UIInHomeBottomController::_CoBuyItemOnCommit() {
    // Fixed at the start, so that the check after the wait notices a change of room.
    const uint32_t currentRoomId = CurrentRoomId();
    if (GuideSyetem::IsGuideRoom(currentRoomId)) co_await engine::NextFrame{};
    // The order is needed: PaysCost uses the model without testing it. It has shown its own dialog
    // when it returns false.
    if (!SubmitMayGoOn(currentRoomId) || !PaysCost(currentRoomId)) co_return;
    const std::list<RoomManager::ItemDataPtr>* previews = Model()->ItemNotBuy();
    if (!previews || previews->empty()) {
        CloseShownGuide();
        UIRoomDetailedMsgPageController::ShowRoomDetailMsgUI(currentRoomId, UIRoomDetailedMsgPageController::ShowType::CommitRoom);
        co_return;
    }
    // Only the first preview is offered; the rest wait for the runs that follow each purchase.
    OfferToBuy(previews->front(), currentRoomId);
}

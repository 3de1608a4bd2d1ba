/*
 * Shows the result of a committed room design: the rendered room with experience bubbles, the
 * awards, a level bar that counts up, and buttons to claim, share or watch a video. PrivateAwake
 * looks up the parts, binds the buttons and makes the camera; OnOpenWindow then fills them from
 * the last commit's record. A routine adds the bubbles one by one, then sets a flag that makes
 * OnFrame start the layout simulation, whose callback moves them. Claim and video both go through
 * PlayAwardAnim to ExitRoom, which closes the page, unloads the room and offers an ad.
 */
#include "screens/congrats/UICongratsPanelController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analytics/BIGameEvent.h"
#include "analytics/schema/home/home_bi.pb.h"
#include "assets/tables/TableManager.h"
#include "assets/tables/rows/TableAdsConfig.h"
#include "assets/tables/rows/TableRoom_ItemType.h"
#include "framework/CameraManager.h"
#include "framework/DebugUtil.h"
#include "framework/RenderTextureFactory.h"
#include "framework/utils/StringUtils.h"
#include "game/DataVisiter.h"
#include "game/GuideRooms.h"
#include "game/RoomManager.h"
#include "game/cache/CachedDataRoomList.h"
#include "game/player/UserData.h"
#include "game/player/UserUtils.h"
#include "game/room/RoomManagerSupport.h"
#include "game/room/RoomView.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "screens/common/AwardCells.h"
#include "screens/decorate/UIInHomeBottomController.h"
#include "screens/roompage/CommitRoadOffers.h"
#include "screens/roompage/CommitStartingExp.h"
#include "ui/GuideSyetem.h"
#include "ui/common/Global.h"
#include "ui/lobby/UIAnimationController.h"
#include "ui/lobby/UILobbyTopController.h"
#include "ui/window/UIManager.h"

namespace {

using MirelSDK::DebugUtil;
using RoomManagerSupport::Localized;
using AdPlace = CommitRoadOffers::AdPlace;

constexpr const char* kRenderKey = "UICongrateRT";

void ReportResult(BiEventHome::GameEventType event) {
    BIGameEvent::SetData(event, BiEventHome::GAME_POSITION_SUBMIT, "success", "", "", "", 0, false);
}

// Gives a null reference for a closed bar as well as for a missing one, so callers need a single
// test.
engine::Ref<UILobbyTopController> OpenTopBar() {
    const auto bar =
        UIManager::Instance()->GetUIWindow<UILobbyTopController>(UILobbyTopController::kWindowName);
    return bar && bar->mIsOpen ? bar : engine::Ref<UILobbyTopController>();
}

// The templates "<prefix>1", "<prefix>2", … below `parent` as long as they exist.
std::vector<engine::Ref<engine::SceneObject>> NumberedTemplates(
    const UIWindow& window, const engine::Ref<engine::SceneObject>& parent, const std::string& prefix) {
    std::vector<engine::Ref<engine::SceneObject>> templates;
    // The first gap ends the list: with 1, 2 and 4 present, two templates are returned. Template n
    // therefore always sits at index n - 1, which _GetBubbleTemplate relies on.
    for (int number = 1;; ++number) {
        const engine::Ref<engine::SceneObject> found =
            window.FindObj(prefix + std::to_string(number), parent);
        if (!found) break;
        templates.push_back(found);
    }
    return templates;
}

// The cubic ease-out from 0 to `gain` over `duration` at `t`, truncated.
uint64_t EaseOutCubic(double t, double duration, uint64_t gain) {
    const double p = t / duration - 1;
    return static_cast<uint64_t>(static_cast<double>(gain) * (p * p * p + 1));
}

}  // namespace

UICongratsPanelController::UICongratsPanelController() : _bubbleFdg(std::make_unique<BubbleFDG>()) {
    // 32 is a starting capacity, not a limit.
    _bubbles.reserve(32);
    _needSimulateFDGNode.reserve(32);
}

UICongratsPanelController::~UICongratsPanelController() = default;

// The references come first because the later steps use them. The award template is hidden since
// the page shows just its clones, and the bubble animator stays off until CreateAllBubbles has
// placed the bubbles and enables it.
void UICongratsPanelController::PrivateAwake() {
    const engine::Ref<engine::SceneObject> content =
        Global::GetParObjByPlatform(GetSceneObject(), "MasterContentIPAD", "MasterContent");
    BIGameEvent::BiPopCongrats();
    _FindReferences(content);
    if (_goAwardItemTempl) _goAwardItemTempl->SetActive(false);
    if (_animatorBubblesContainer) _animatorBubblesContainer->SetEnabled(false);
    _CollectTemplates(content);
    _BindButtons(content);
    _SetVideoLabel();
    _ChooseButtonGroup();
    _CreateCamera();
}

void UICongratsPanelController::_FindReferences(const engine::Ref<engine::SceneObject>& content) {
    _imgRoom = GetItem<engine::RawImage>("RawImage", content);
    _txtExp = GetItem<engine::Text>("Group/CurrentExpGroup/CurrentExpTxt", content);
    _sliderExp = GetItem<engine::Slider>("Group/LevelExp/Slider", content);
    _txtSliderName = GetItem<engine::Text>("Group/LevelExp/LevelTxt", content);
    _txtSliderValue = GetItem<engine::Text>("Group/LevelExp/ExpTxt", content);
    _awardGrid = GetItem("Group/AwardGrid", content);
    _goAwardItemTempl = GetItem("Group/AwardGrid/AwardItem", content);
    // Looked up from the window rather than below content, so it is "MasterContent" even when
    // content is the tablet variant. _PlaceOf measures bubble positions against this rectangle.
    _panelRect = GetItem<engine::RectTransform>("MasterContent");
    _goHasAds = GetItem("TwoButtonGroup", content);
    _goNotHasAds = GetItem("OnlyOneButtonGroup", content);
    _animatorBubblesContainer = GetItem<engine::Animator>("Bubbles", content);
    _txtWatchAds = GetItem<engine::Text>("TwoButtonGroup/BtnWatchVideo/Txt", content);
}

void UICongratsPanelController::_CollectTemplates(const engine::Ref<engine::SceneObject>& content) {
    _blueBubbleTemplates = NumberedTemplates(*this, content, "Bubbles/BtnBlue");
    if (_blueBubbleTemplates.empty()) DebugUtil::LogError("cannit find Image/BtnBlue{0}", 1);
    // The red list is filled from the objects named BtnPurple; _GetBubbleTemplate uses it for
    // nodes of type 2.
    _redBubbleTemplates = NumberedTemplates(*this, content, "Bubbles/BtnPurple");
    if (_redBubbleTemplates.empty()) DebugUtil::LogError("cannit find Image/BtnPurple{0}", 1);
}

void UICongratsPanelController::_BindButtons(const engine::Ref<engine::SceneObject>& content) {
    // The handlers hold this reference and test it on each click, so a call that comes after the
    // panel is gone does nothing.
    const auto self = SelfRef<UICongratsPanelController>();
    const auto claim = [self](auto) {
        if (self) self->_OnButtonClaim(true);
    };
    // Both button groups offer the same claim; _ChooseButtonGroup shows one group at a time. In
    // the second group the group object itself is the button.
    BindEvent("TwoButtonGroup/BtnGo", claim, content);
    BindEvent("OnlyOneButtonGroup", claim, content);
    BindEvent(
        "Bg/BtnShare",
        [self](engine::Ref<engine::SceneObject> button) {
            if (self) self->_OnButtonShare(button);
        },
        content);
    BindEvent(
        "TwoButtonGroup/BtnWatchVideo",
        [self](auto) {
            if (self) self->_OnButtonWatchVideo();
        },
        content);
}

void UICongratsPanelController::_SetVideoLabel() {
    if (!_txtWatchAds || !LocaleConfigManager::Instance) return;
    // The label shows the count of the award parsed from row 1 of the ads table.
    const auto config = MirelSDK::TableManager::Instance()->GetTableByID<TableAdsConfig>(1);
    const AwardItem award = StringUtils::StringToAward(config ? config->VAdsRoomRewards : "");
    _txtWatchAds->SetText(LocaleConfigManager::Instance->GetLocalizedStringWithFormat(
        "&key.UI_ROOMDECO_TASK_RESULT_POPUP_BUTTON_Ads", FormatArg{award.count}));
}

// Shows exactly one of the two groups. The video group needs both an ad that can be shown and a
// remaining reward; otherwise the page offers the plain claim button.
void UICongratsPanelController::_ChooseButtonGroup() {
    CommitRoadOffers& offers = CommitRoadOffers::Get();
    const bool showVideo =
        offers.CanShowRewardVideo(AdPlace::OnCommitWatchAds) && offers.GetRewardBufferCount() > 0;
    if (_goHasAds) _goHasAds->SetActive(showVideo);
    if (_goNotHasAds) _goNotHasAds->SetActive(!showVideo);
    DebugUtil::Log("{0} showVideo: {1}", ControllerName(), showVideo);
}

void UICongratsPanelController::_CreateCamera() {
    _camera = CameraManager::CreateCamera(std::string("Camera_") + ControllerName());
    if (!_camera) return;
    if (RoomManager::Instance) {
        // The pose is copied once, so the new camera starts with the room camera's view but does
        // not follow its later moves.
        if (const engine::Ref<engine::Camera> room = RoomManager::Instance->GetCamera()) {
            _camera->GetTransform()->SetPosition(room->GetTransform()->Position());
            _camera->GetTransform()->SetRotation(room->GetTransform()->Rotation());
        }
    }
    // Reached just when the camera exists; without it _sceneRenderer stays null, which
    // OnOpenWindow checks before rendering.
    _sceneRenderer = std::make_unique<SceneRenderer>(kRenderKey, _camera, _imgRoom);
}

// The guides are shown before the record is checked, so they do not depend on it. A record of a
// room other than the loaded one ends the method early, leaving the page without data, picture or
// pig bank. Having no record at all merely skips _SetData.
void UICongratsPanelController::OnOpenWindow(const UIWindowArgs&) {
    _ShowGuides();
    const RoomManager* rooms = RoomManager::Instance;
    const RoomRecord* record = rooms ? rooms->GetLastCommitRoomRecord() : nullptr;
    if (record && record->room_id() != rooms->GetCurrentRoomId()) {
        DebugUtil::LogError("UICongratsPanelController: record of room{0}, loaded room{1}", record->room_id(),
                            rooms->GetCurrentRoomId());
        return;
    }
    if (record) _SetData(*record);
    if (_imgRoom && _sceneRenderer) _sceneRenderer->Render(kRenderTime);
    // The ban is lifted in PlayAwardAnim's callback, after the award icons have played. Both
    // places must stay paired.
    if (const auto bar = OpenTopBar()) bar->SetBanRefresh(true);
    OpenPigBank();
}

void UICongratsPanelController::_ShowGuides() {
    GuideSyetem* guide = GuideSyetem::Instance;
    if (!guide || !_goNotHasAds) return;
    // Builds the callback for one guide step. It reports its event just when the guide passes
    // true, so a guide that was not shown leaves no funnel event.
    const auto done = [](BiEventHome::GameEventType event) {
        return [event](bool shown) {
            if (shown) ReportResult(event);
        };
    };
    guide->GuideShow(_goNotHasAds, 8060, done(BiEventHome::GAME_EVENT_FUNNEL_ROOM1_POP_RESULT), {0, 0},
                     {0, 0}, true);
    guide->GuideShow(_goNotHasAds, 8270, done(BiEventHome::GAME_EVENT_FUNNEL_ROOM2_POP_RESULT), {0, 0},
                     {0, 0}, true);
}

void UICongratsPanelController::OpenPigBank() {
    CommitRoadOffers& offers = CommitRoadOffers::Get();
    const auto bank = offers.GetPigBank();
    if (bank && bank->State == CommitRoadOffers::ActivityState::Activity) offers.OpenUIPiggyBankReward();
}

// Fills the page from one commit record. Room id 0 counts as no room and leaves everything as it
// was. _roomId must be set before the bubbles and awards are rebuilt, since both read it.
void UICongratsPanelController::_SetData(const RoomRecord& record) {
    _roomId = record.room_id();
    if (_roomId == 0) return;
    _RebuildBubbles(record.room_items());
    _SetAwards();
    if (_txtExp && LocaleConfigManager::Instance) {
        _txtExp->SetText(LocaleConfigManager::Instance->GetLocalizedStringWithFormat(
            "&key.UI_ROOMDECO_TASK_RESULT_POPUP_RoomExp", FormatArg{record.exp()}));
    }
    // The commit's bag already holds the design's experience: count up from what the player had before.
    const std::optional<CommitStartingExp> before = CommitStartingExp::Kept();
    // Experience and level come from the same source, because _SetLevelBar subtracts the level's
    // start from the experience. The kept values from before the commit are preferred, then the
    // player's current ones, then zero.
    const uint64_t exp = before ? before->exp : (UserData::Instance ? UserData::Instance->Exp() : 0);
    const uint32_t level = before ? before->level : (UserData::Instance ? UserData::Instance->Level() : 0);
    _SetLevelBar(level, exp);
    // An earlier count is stopped first; two routines running together would both write the same
    // bar and texts.
    if (_coPlayExpIncrease) StopRoutine(_coPlayExpIncrease);
    _coPlayExpIncrease = StartRoutine(_CoPlayExpIncrease(kExpAnimTime, level, exp, record.exp()));
}

// The old cells go first, so a room without data shows no awards instead of those of the previous
// room. The new cells are placed beside the template, under its own parent.
void UICongratsPanelController::_SetAwards() {
    AwardCells::DestroyAll(_uiAwardItems);
    const std::shared_ptr<Room> room = CachedDataRoomList::Instance().GetRoomData(_roomId);
    if (!room || !_goAwardItemTempl) return;
    const engine::Ref<engine::Transform> parent = _goAwardItemTempl->GetTransform()->Parent();
    for (const AwardItem& award : AwardItem::Parse(room->room_reward()))
        AwardCells::Add(_uiAwardItems, _goAwardItemTempl, parent, award, true);
}

// Shows experience relative to the level's start. If the level starts at 200 and the next at 300,
// an exp of 250 gives a bar of 50 out of 100. The subtraction is unsigned, so exp must not be
// below the start of the level. The maximum is set before the value so that the value is applied
// to the new level's range.
void UICongratsPanelController::_SetLevelBar(uint32_t level, uint64_t exp) {
    if (_txtSliderName && LocaleConfigManager::Instance) {
        _txtSliderName->SetText(LocaleConfigManager::Instance->GetLocalizedStringWithFormat(
            "&key.UI_ROOMDECO_TASK_RESULT_POPUP_Level", FormatArg{level}));
    }
    const uint64_t start = UserUtils::GetExpOfLevel(level);
    if (_sliderExp) _sliderExp->SetMaxValue(static_cast<float>(UserUtils::GetExpOfLevel(level + 1) - start));
    const uint64_t within = exp - start;
    if (_txtSliderValue) _txtSliderValue->SetText(std::to_string(within));
    if (_sliderExp) _sliderExp->SetValue(static_cast<float>(within));
}

// Counts the bar up by gainExp over animTime and moves to the next level whenever a threshold is
// passed. A gain of 0 skips the loop, leaving the text and value that _SetLevelBar wrote.
engine::Routine UICongratsPanelController::_CoPlayExpIncrease(float animTime, uint32_t currentLevel,
                                                              uint64_t currentExp, uint64_t gainExp) {
    const uint64_t finalExp = currentExp + gainExp;
    // Holds the start of the current level and of those after it, up to the first beyond finalExp
    // or the highest level. For level 3 with 250 experience, a gain of 100 and starts at 200, 300
    // and 400, the list is 200, 300, 400 and then 400 again.
    std::vector<uint64_t> expFromCurrentLevel;
    for (uint32_t level = currentLevel; level <= UserUtils::GetMaxLevel(); ++level) {
        expFromCurrentLevel.push_back(UserUtils::GetExpOfLevel(level));
        if (expFromCurrentLevel.back() > finalExp) break;
    }
    expFromCurrentLevel.push_back(expFromCurrentLevel.empty() ? 0 : expFromCurrentLevel.back());
    const auto setLevel = [this](uint32_t level) {
        if (_txtSliderName && LocaleConfigManager::Instance) {
            _txtSliderName->SetText(LocaleConfigManager::Instance->GetLocalizedStringWithFormat(
                "&key.UI_ROOMDECO_TASK_RESULT_POPUP_Level", FormatArg{level}));
        }
    };
    const auto setMax = [this, &expFromCurrentLevel](size_t upper) {
        // upper is the index of the next level's start. The range is the distance between two
        // neighbouring entries, so upper must be at least 1.
        if (_sliderExp && upper < expFromCurrentLevel.size())
            _sliderExp->SetMaxValue(
                static_cast<float>(expFromCurrentLevel[upper] - expFromCurrentLevel[upper - 1]));
    };
    setLevel(currentLevel);
    setMax(1);
    size_t increasedLevel = 0;
    double elapsed = 0;
    uint64_t currentIncrease = 0;
    while (currentIncrease < gainExp) {
        // Elapsed time is capped at animTime, so the last step yields exactly gainExp and the loop
        // ends. Without the cap the curve would run past the gain.
        elapsed = std::min<double>(elapsed + engine::Time::deltaTime(), animTime);
        currentIncrease = EaseOutCubic(elapsed, animTime, gainExp);
        const uint64_t value = currentExp + currentIncrease;
        bool moved = false;
        // increasedLevel counts the thresholds reached, and a loop is used because one frame can
        // pass several. With starts at 200, 300 and 400 and level 3, a value of 250 gives 1 and
        // stays on level 3; 310 gives 2, so level 3 + 2 - 1 = 4, with 10 of 100 shown.
        while (increasedLevel < expFromCurrentLevel.size() && value >= expFromCurrentLevel[increasedLevel]) {
            ++increasedLevel;
            moved = true;
        }
        // No further threshold is left to measure against, so the count stops here; going on would
        // index past the list in setMax.
        if (increasedLevel == expFromCurrentLevel.size()) {
            DebugUtil::LogError("_CoPlayExpIncrease, increasedLevel == expFromCurrentLevel.Count");
            co_return;
        }
        if (moved) {
            setLevel(currentLevel + static_cast<uint32_t>(increasedLevel) - 1);
            setMax(increasedLevel);
        }
        const uint64_t within = value - expFromCurrentLevel[increasedLevel - 1];
        if (_txtSliderValue) _txtSliderValue->SetText(std::to_string(within));
        if (_sliderExp) _sliderExp->SetValue(static_cast<float>(within));
        co_await engine::NextFrame{};
    }
}

// Removes the old bubbles before starting new ones. _needSimulateFDGNode holds plain pointers to
// bubbles owned by _bubbles, so the two are cleared together.
void UICongratsPanelController::_RebuildBubbles(
    const google::protobuf::RepeatedPtrField<RoomRecord::RoomItem>& roomItems) {
    for (const auto& [nodeId, bubble] : _bubbles) {
        if (const engine::Ref<engine::SceneObject> object = bubble->GetSceneObject()) engine::Destroy(object);
    }
    _bubbles.clear();
    _needSimulateFDGNode.clear();
    const uint32_t current = RoomManager::Instance ? RoomManager::Instance->GetCurrentRoomId() : 0;
    // Node settings and screen positions come from the loaded room, so a record of another room
    // gets no bubbles.
    if (_roomId != current) {
        DebugUtil::LogError(
            "UICongratsPanelController._RebuildBubbles: room{0} is not same as current room{1} in room "
            "manager",
            _roomId, current);
        return;
    }
    if (!roomItems.empty()) StartRoutine(CreateAllBubbles({roomItems.begin(), roomItems.end()}));
}

// The items are taken by value because the routine outlives the call that starts it; the copy
// stays in the coroutine's frame across the waits.
engine::Routine UICongratsPanelController::CreateAllBubbles(std::vector<RoomRecord::RoomItem> roomItems) {
    for (const RoomRecord::RoomItem& item : roomItems) {
        const auto nodeId = static_cast<int32_t>(item.node_id());
        // A node the record repeats keeps its first bubble.
        const RoomNode* node = RoomManager::Instance && !_bubbles.contains(nodeId)
                                   ? RoomManager::Instance->GetRoomNodeCfg(nodeId)
                                   : nullptr;
        std::unique_ptr<UIBubble> bubble = node ? _CreateBubble(*node) : nullptr;
        if (bubble) {
            bubble->SetScale(kBubbleScale);
            bubble->SetExp(item.exp());
            // The plain pointer is stored before the bubble moves into the map. Moving the
            // unique_ptr does not move the bubble, so the pointer stays valid.
            _needSimulateFDGNode.push_back(bubble.get());
            _bubbles[nodeId] = std::move(bubble);
        }
        // The wait also follows an item that gave no bubble, so the total time depends on the
        // number of items in the record.
        co_await engine::Seconds{kBubbleInterval};
    }
    // Set after the last item, so the simulation starts with the complete set of bubbles.
    _needSimulateBubble = true;
    co_await engine::Seconds{kAnimatorDelay};
    if (_animatorBubblesContainer) _animatorBubblesContainer->SetEnabled(true);
}

// Picks the colour by node type and the size by the item type's Item_Size, which counts from 1.
// With four blue templates, size 3 takes index 2, while size 5 falls back to the first blue one.
// Other node types and unknown item types fall back the same way, and the result is null when
// there is no blue template.
engine::Ref<engine::SceneObject> UICongratsPanelController::_GetBubbleTemplate(const RoomNode& node) const {
    const engine::Ref<engine::SceneObject> fallback =
        _blueBubbleTemplates.empty() ? engine::Ref<engine::SceneObject>() : _blueBubbleTemplates.front();
    const std::vector<engine::Ref<engine::SceneObject>>* list = node.node_type() == 1 ? &_blueBubbleTemplates
                                                                : node.node_type() == 2 ? &_redBubbleTemplates
                                                                                        : nullptr;
    const TableRoom_ItemType* type =
        DataVisiter::Instance
            ? DataVisiter::Instance->GetTableItemType(static_cast<int>(node.node_item_type()))
            : nullptr;
    if (!type) {
        DebugUtil::LogError("cant get item type : node id = {0}, item type = {1}", node.node_id(),
                            node.node_item_type());
        return fallback;
    }
    if (!list || type->Item_Size < 1 || static_cast<size_t>(type->Item_Size) > list->size()) return fallback;
    return (*list)[static_cast<size_t>(type->Item_Size) - 1];
}

std::unique_ptr<UIBubble> UICongratsPanelController::_CreateBubble(const RoomNode& node) {
    const engine::Ref<engine::SceneObject> templ = _GetBubbleTemplate(node);
    if (!templ) return nullptr;
    const engine::Ref<engine::SceneObject> clone =
        engine::Instantiate(templ, templ->GetTransform()->Parent(), true);
    // The bubble carries the node id, the same number that keys _bubbles.
    auto bubble = std::make_unique<UIBubble>(static_cast<int>(node.node_id()), clone, "", "ExpText", false);
    // Switched off while it is moved, so the clone becomes active at its node's place.
    clone->SetActive(false);
    clone->GetTransform()->SetLocalPosition(_PlaceOf(static_cast<int32_t>(node.node_id())));
    clone->SetActive(true);
    return bubble;
}

// Turns the node's screen position into a fraction of the room view and applies that fraction to
// the picture's rectangle. With r.x = -200, a width of 400 and n.x = 0.75, the node lies at 100
// within the picture. The picture's and panel's local positions and half the panel's size are then
// added, giving the local position used for the clone.
glm::vec3 UICongratsPanelController::_PlaceOf(int32_t nodeId) const {
    if (!_imgRoom || !_panelRect || !RoomManager::Instance) return {};
    const glm::vec3 screen = RoomManager::Instance->GetRoomNodeScreenPos(nodeId);
    const glm::vec2 n = RoomView::Instance().GetNormalizedPosition({screen.x, screen.y});
    const engine::Ref<engine::RectTransform> imageRect =
        _imgRoom->GetSceneObject()->GetComponent<engine::RectTransform>();
    const engine::Rect r = imageRect ? imageRect->GetRect() : engine::Rect{};
    const engine::Rect p = _panelRect->GetRect();
    const glm::vec3 panelAt = _panelRect->GetTransform()->LocalPosition();
    const glm::vec3 imageAt = _imgRoom->GetTransform()->LocalPosition();
    return {panelAt.x + p.width * 0.5f + imageAt.x + r.x + n.x * r.width,
            panelAt.y + p.height * 0.5f + imageAt.y + r.y + n.y * r.height, 0};
}

void UICongratsPanelController::OnFrame(float) {
    if (!_needSimulateBubble) return;
    // Cleared before the start, so each finished set of bubbles starts one simulation, not one per
    // frame.
    _needSimulateBubble = false;
    const auto self = SelfRef<UICongratsPanelController>();
    _bubbleFdg->StartSimulatePos(_needSimulateFDGNode, [self](UIFDGNode::UIFDGNodeType type, int id,
                                                              const forcegraph::AbstractVector& position) {
        if (self) self->_OnFDGSetPosition(type, id, position);
    });
}

// Applies a simulated position to its bubble. Nodes of other kinds are ignored, and so is an id
// that is no longer in _bubbles, as can happen after a rebuild. The bubble keeps its own z.
void UICongratsPanelController::_OnFDGSetPosition(UIFDGNode::UIFDGNodeType type, int id,
                                                  const forcegraph::AbstractVector& position) {
    if (type != UIFDGNode::UIFDGNodeType::Bubble) return;
    const auto found = _bubbles.find(id);
    if (found == _bubbles.end()) return;
    const engine::Ref<engine::Transform> transform = found->second->Transform();
    const glm::vec3 at = transform->LocalPosition();
    transform->SetLocalPosition({position.x, position.y, at.z});
}

// showAds chooses what follows the exit: true tries an interstitial, false the rewarded video. The
// funnel results are reported for the two guide rooms alone.
void UICongratsPanelController::_OnButtonClaim(bool showAds) {
    if (GuideSyetem::Instance) GuideSyetem::Instance->Guide_Click();
    PlayAwardAnim(showAds);
    if (GuideRooms::IsGuideRoom(_roomId)) ReportResult(BiEventHome::GAME_EVENT_FUNNEL_ROOM1_CONFIRM_RESULT);
    if (GuideRooms::IsGuideRoom2(_roomId)) ReportResult(BiEventHome::GAME_EVENT_FUNNEL_ROOM2_CONFIRM_RESULT);
}

void UICongratsPanelController::_OnButtonWatchVideo() {
    CommitRoadOffers& offers = CommitRoadOffers::Get();
    // The same test that showed the button is repeated, because availability can change while the
    // page is open. When it fails, a message appears and the page stays open with nothing claimed.
    if (offers.CanShowRewardVideo(AdPlace::OnCommitWatchAds) && offers.GetRewardBufferCount() > 0) {
        _OnButtonClaim(false);
        return;
    }
    Global::ShowMsgBox("&key.UI_POPUP_NOADS_Title", "&key.UI_POPUP_NOADS_Content", "&key.UI_BUTTON_Continue",
                       nullptr, true, nullptr, true);
}

void UICongratsPanelController::PlayAwardAnim(bool showAds) {
    UIAnimationController::Icons icons;
    for (const auto& item : _uiAwardItems) {
        const engine::Ref<engine::SceneObject> cell = item->GetSceneObject();
        // Cells that are not visible, or have no icon, take no part in the animation.
        if (!cell || !cell->ActiveInHierarchy()) continue;
        const engine::Ref<engine::SceneObject> icon = item->GetImage();
        if (!icon) continue;
        // The name carries the award id along with the icon, as CreateUIAnimation receives no
        // other data about the award.
        icon->SetName(std::to_string(item->Award().id));
        icons.push_back(icon);
    }
    const auto self = SelfRef<UICongratsPanelController>();
    UIAnimationController::CreateUIAnimation(icons,
                                             [self, showAds] {
                                                 // The top bar is refreshed and its ban lifted before
                                                 // self is tested, so this happens even if the panel
                                                 // is already gone.
                                                 if (const auto bar = OpenTopBar()) {
                                                     bar->RefreshData(1.0f, true);
                                                     bar->SetBanRefresh(false);
                                                 }
                                                 if (self) self->ExitRoom(showAds);
                                             },
                                             {});
}

// Leaves the room in order: the page closes, the room is unloaded, unused render textures are
// cleared, the home bar exits, and the ad comes last. After the close call the method reads no
// field of the panel, which matters if closing ends the panel's life.
void UICongratsPanelController::ExitRoom(bool showAds) {
    CloseWindowWithinUIMgr(true);
    if (RoomManager::Instance) RoomManager::Instance->UnloadCurrentRoom();
    if (RenderTextureFactory::Instance) RenderTextureFactory::Instance->ClearUnUsed();
    _ExitHome();
    CommitRoadOffers& offers = CommitRoadOffers::Get();
    if (showAds) {
        offers.TryShowInterstitial(AdPlace::OnCommitEnd);
    } else {
        // The callback captures nothing and fetches the offers anew, so it does not depend on the
        // panel, which has been closed by then.
        offers.TryShowRewardedVideo(AdPlace::OnCommitWatchAds, [] {
            CommitRoadOffers::Get().GetWatchVideoServerReward(AdPlace::OnCommitWatchAds);
        });
    }
}

void UICongratsPanelController::_ExitHome() {
    const auto home = UIManager::Instance()->GetOpenedWindow<UIInHomeBottomController>();
    if (home && home->mIsOpen) home->ExitHome();
}

void UICongratsPanelController::_OnButtonShare(engine::Ref<engine::SceneObject>) {
    BIGameEvent::SetData(BiEventHome::GAME_EVENT_SHARE, BiEventHome::GAME_POSITION_ROOM_RESULT, "success", "",
                         "", "", 0, false);
    StartRoutine(_CoShare());
}

engine::Routine UICongratsPanelController::_CoShare() {
    // Waiting for the end of the frame means the page has been drawn before the room camera
    // renders again below. The pixels are then read from that later picture.
    co_await engine::EndOfFrame{};
    if (RoomManager::Instance) {
        if (const engine::Ref<engine::Camera> camera = RoomManager::Instance->GetCamera()) camera->Render();
    }
    const RoomView& view = RoomView::Instance();
    const glm::vec2 at = view.GetViewportPosition();
    const glm::vec2 size = view.GetViewportRectSize();
    // The view's size is truncated to whole pixels for the texture. RGB24 has no alpha channel, so
    // the shared picture is opaque.
    auto texture = std::make_shared<engine::Texture2D>(static_cast<int>(size.x), static_cast<int>(size.y),
                                                       engine::TextureFormat::RGB24, false);
    texture->ReadPixels({at.x, at.y, size.x, size.y}, 0, 0);
    CommitRoadOffers::Get().ShareImg(texture, Localized("&key.SystemShare_Social_Title"),
                                     Localized("&key.SystemShare_Social_Content"),
                                     Localized("&key.SystemShare_Social_Subject"));
}

// Releases what the panel created itself: the award clones, the camera from _CreateCamera and the
// renderer built on it. The last two are tested because the camera may not have been created.
void UICongratsPanelController::OnDestroy() {
    AwardCells::DestroyAll(_uiAwardItems);
    if (_camera) CameraManager::DestroyCamera(_camera);
    if (_sceneRenderer) _sceneRenderer->Dispose();
}

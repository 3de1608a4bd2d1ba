#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/settings/AssetConfigController.h"
#include "client_road_fixture.h"
#include "route_end_checks.h"
#include "framework/utils/StringUtils.h"
#include "game/RoomManager.h"
#include "game/cache/CachedDataRoomList.h"
#include "home/home_api.pb.h"
#include "home/home_common.pb.h"
#include "platform/account.pb.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "screens/decorate/UIInHomeBottomController.h"
#include "screens/roomlist/ChapterItemLiveRoom.h"
#include "screens/roomlist/UIChapterSelectController.h"
#include "screens/roompage/UIRoomDetailedMsgPageController.h"
#include "screens/vote/UIVoteController.h"
#include "ui/guide/UIGuideController.h"
#include "ui/window/UIManager.h"

namespace playroute {

constexpr const char* kOwnedGoods =
    "UIInHomeBottom/Bottom/SpriteSelect/SelectUI/ChooseGoodsItem/GoodsScrollView/Viewport/GridV/GoodsGridOwn";
constexpr const char* kShopGoods =
    "UIInHomeBottom/Bottom/SpriteSelect/SelectUI/ChooseGoodsItem/GoodsScrollView/Viewport/GridV/GoodsGridShop";
constexpr const char* kShopHeader =
    "UIInHomeBottom/Bottom/SpriteSelect/SelectUI/ChooseGoodsItem/GoodsScrollView/Viewport/GridV/BarShop";
constexpr const char* kTaskPanelSubmit = "UIInHomeBottom/Bottom/SpriteSelect/MsgUI/BtnSubmit";
constexpr const char* kShopTab = "UIInHomeBottom/Bottom/SpriteSelect/SelectUI/ChooseGoodsItem/BtnGroup/BtnShop";
constexpr const char* kPiggyBankReward = "ui/activity/piggybank/uiactivitypiggybankprefab/UIPiggyBankReward";
// Live room 12, its table node and the table of the shop the player does not own.
constexpr uint32_t kLiveRoom = 12;
constexpr int32_t kTableNode = 1201;
constexpr uint32_t kUnownedTable = 100;

// The game requests of a new player's post-login load, sent side by side.
const std::vector<std::string> kPostLoginSet{
    "CGetShopSale", "CListCommittedFinishedRecord", "CGetVoteRoom", "CGetBag",   "CListItems",   "CGetGuideRoom",
    "CListRoom",    "CListMail",                    "CGetNormalBundles", "CGetVoteRecord", "CRoomNode"};

// Error lines the route may log today, each with its reason.
const std::vector<std::string> kAllowedErrors{
};

}  // namespace playroute

// The steps of a new player's route through the client, played as a person on a phone would play them:
// every tap goes through the hit test, every wait is bounded.
class PlayRouteFixture : public ClientRoadFixture {
protected:
    // Game requests, without the heartbeats, the analytics batches and the save uploads (checked apart).
    std::vector<std::string> GameRequests() {
        std::vector<std::string> game;
        for (const std::string& type : RequestTypes()) {
            if (type != "CHeartBeat" && type != "CSendEvents" && type != "CUpdateProfile") game.push_back(type);
        }
        return game;
    }

    // Start-up to the login screen, the privacy dialog agreed, play.
    void StartUpAndPlay() {
        StartClient();
        ASSERT_NO_FATAL_FAILURE(AgreeAndPlay());
    }

    // From the start-up's end: the login screen, the privacy dialog agreed, play, the first room.
    void AgreeAndPlay() {
        ASSERT_TRUE(player_.WaitForWindow("UILogin", 3000));
        ASSERT_TRUE(player_.AnswerPrivacy(true));
        EXPECT_EQ(player_.PrivacyShownCount(), 1);
        ASSERT_TRUE(player_.Tap("UILogin/BtnPlaygame"));
        ASSERT_TRUE(player_.WaitForWindow("UIInHomeBottom", 3000));
    }

    // The button of the first item a section of the picker lists, once it lists one.
    std::string FirstItemOf(const std::string& grid) {
        engine::Ref<engine::SceneObject> slot;
        player_.PlayUntil([&] {
            slot = testsupport::ScriptedPlayer::Find(grid + "/Slot(Clone)");
            return slot && slot->ActiveInHierarchy() && slot->GetTransform()->ChildCount() > 0;
        });
        const std::string id = slot && slot->GetTransform()->ChildCount() > 0 ? slot->GetTransform()->GetChild(0)->Name() : "(none)";
        return grid + "/Slot(Clone)/" + id + "/" + id;
    }
    std::string FirstOwnedItem() { return FirstItemOf(playroute::kOwnedGoods); }

    // The path of the decorating screen's bubble over a node; empty when it has none.
    static std::string BubblePath(int32_t nodeId) {
        const auto screen = OpenWindowOf<UIInHomeBottomController>(UIInHomeBottomController::kWindowName);
        const auto* bubble = screen ? screen->_bubbles.Find(nodeId) : nullptr;
        return bubble ? testsupport::ScriptedPlayer::PathOf((*bubble)->GetSceneObject()) : std::string();
    }

    // Each guided bubble tapped through the guide's hole, then the first owned item for it.
    void PlaceTheGuidedItems(int count) {
        for (int node = 0; node < count; ++node) {
            ASSERT_TRUE(player_.FollowGuide()) << "bubble " << node;
            ASSERT_TRUE(player_.Tap(FirstOwnedItem())) << "item " << node;
        }
    }

    // The guide overlay's target once the overlay is open over one; null when none shows in time.
    engine::Ref<engine::SceneObject> GuideTarget() { return GuideTargetNamed(""); }
    // The same, once the target is named `name` (any name when empty).
    engine::Ref<engine::SceneObject> GuideTargetNamed(const std::string& name) {
        const auto named = [&](const engine::Ref<engine::SceneObject>& target) {
            return target && (name.empty() || target->Name() == name);
        };
        engine::Ref<engine::SceneObject> target;
        player_.PlayUntil([&] {
            const auto guide = OpenWindowOf<UIGuideController>(UIGuideController::kWindowName);
            target = guide ? guide->_targetObj : engine::Ref<engine::SceneObject>();
            return named(target);
        });
        return named(target) ? target : engine::Ref<engine::SceneObject>();
    }

    // The submit guide marks a frame laid over the submit button; the tap through its hole lands on the button.
    void FollowTheSubmitGuide() {
        const engine::Ref<engine::SceneObject> submitGuide = GuideTarget();
        ASSERT_TRUE(submitGuide);
        EXPECT_EQ(submitGuide->Name(), "SubmitGuide");
        ASSERT_TRUE(player_.FollowGuide()) << "submit";
    }

    // The tutorial room from its welcome box through its commit and the claimed commit result, each step
    // where the guide leads.
    void PlayTheTutorialRoomToTheRoomList() {
        ASSERT_TRUE(RoomManager::Instance);
        EXPECT_EQ(RoomManager::Instance->GetCurrentRoomId(), 101u);
        ASSERT_TRUE(player_.WaitForText("Let us decorate your first room together."));
        ASSERT_TRUE(player_.Tap("UIMsgBox/BtnSure"));
        ASSERT_NO_FATAL_FAILURE(PlaceTheGuidedItems(5));
        ASSERT_NO_FATAL_FAILURE(FollowTheSubmitGuide());
        ASSERT_NO_FATAL_FAILURE(CommitWhereTheGuideLeads("CCommitNewPlayerRoom"));
    }

    // The guide over the first live cell into the second tutorial room; its bubble, the picker's bag and
    // shop guides, an item from the shop placed, the owned lamp on the optional node, submit, the buy notice
    // and buy, the room page in commit mode, commit and the claimed commit result, each step where the guide
    // leads.
    void PlayTheSecondTutorialRoomToTheRoomList() {
        ASSERT_TRUE(player_.FollowGuide()) << "the first live cell";
        ASSERT_TRUE(player_.WaitForWindow("UIRoomDetailedMsgPage"));
        // The room enters only with its node list, which the live cell asked for; a player's tap comes later
        // than the frames played back to back.
        ASSERT_TRUE(player_.PlayUntil([] { return RoomManager::Instance->GetRoomNodes(102) != nullptr; }))
            << "room 102's nodes never came";
        ASSERT_TRUE(player_.FollowGuide()) << "go";
        ASSERT_TRUE(player_.WaitForWindow("UIInHomeBottom", 3000));
        EXPECT_EQ(RoomManager::Instance->GetCurrentRoomId(), 102u);
        ASSERT_TRUE(player_.FollowGuide()) << "bubble";
        // The bag and shop guides close themselves after two seconds each; then the guide lies over the list.
        ASSERT_TRUE(GuideTargetNamed("GoodsScrollView")) << player_.Report();
        ASSERT_TRUE(player_.Tap(FirstItemOf(playroute::kShopGoods))) << "shop item";
        ASSERT_TRUE(player_.Tap("UIGuide/SkipButton")) << "the purchase tip";
        // The picker's submit button waits for the optional node too; the player owns the tutorial's lamp.
        ASSERT_TRUE(player_.Tap(BubblePath(20102))) << "the lamp's bubble";
        ASSERT_TRUE(player_.Tap(FirstOwnedItem())) << "the owned lamp";
        ASSERT_NO_FATAL_FAILURE(FollowTheSubmitGuide());
        ASSERT_TRUE(player_.WaitForWindow("UIBoxItemToBuyNotice"));
        ASSERT_TRUE(player_.FollowGuide()) << "buy";
        ASSERT_TRUE(player_.WaitForRequest("CBuyItem"));
        ASSERT_NO_FATAL_FAILURE(CommitWhereTheGuideLeads("CCommitRoom"));
    }

    // A tutorial room's page in commit mode: go and the claimed commit result, where the guide leads, back
    // to the room list.
    void CommitWhereTheGuideLeads(const std::string& commit) {
        ASSERT_TRUE(player_.WaitForWindow("UIRoomDetailedMsgPage"));
        ASSERT_TRUE(player_.FollowGuide()) << "go";
        ASSERT_TRUE(player_.WaitForRequest(commit));
        ASSERT_TRUE(player_.WaitForWindow("UICongratsPanel"));
        ASSERT_TRUE(player_.FollowGuide()) << "claim";
        ASSERT_TRUE(player_.WaitForWindow("UIChapterSelect"));
        ASSERT_TRUE(player_.WaitForWindowGone("UIInHomeBottom"));
    }

    // Back on the room list the popups show one by one: the daily award claimed, the level-up window
    // confirmed where its guide leads, the limited-time discount and the timed pack closed.
    void ClaimTheLobbyPopups() {
        ASSERT_TRUE(player_.WaitForWindow("UIDailyAward"));
        ASSERT_TRUE(player_.Tap("UIDailyAward/MasterContent/ButtonGroup/BtnGet")) << "the daily award";
        ASSERT_TRUE(player_.WaitForRequest("CDailyReward"));
        ASSERT_TRUE(player_.WaitForWindowGone("UIDailyAward"));
        ASSERT_TRUE(player_.WaitForWindow("UILevelUp"));
        ASSERT_TRUE(player_.FollowGuide()) << "the level-up window";
        ASSERT_TRUE(player_.WaitForWindowGone("UILevelUp"));
        ASSERT_TRUE(player_.WaitForWindow("UILimitedTimeDiscount"));
        ASSERT_TRUE(player_.Tap("UILimitedTimeDiscount/TopGroup/CloseButton")) << "the discount";
        ASSERT_TRUE(player_.WaitForWindowGone("UILimitedTimeDiscount"));
        ASSERT_TRUE(player_.WaitForWindow("UIPromotionPackTimePanel"));
        ASSERT_TRUE(player_.Tap("UIPromotionPackTimePanel/UIPromotionPackTimePanel/ImageBg/TopGroup/BtnClose"))
            << "the timed pack";
        ASSERT_TRUE(player_.WaitForWindowGone("UIPromotionPackTimePanel"));
    }

    // With the popups done, the profile guide: the profile tab, the inbox, the welcome mail opened and
    // claimed, its reward panel confirmed and the guided lobby button back to the room list, once the
    // mail window has closed with the profile and the rewards have flown.
    void ClaimTheWelcomeMailToTheRoomList() {
        ASSERT_TRUE(player_.FollowGuide()) << "profile";
        ASSERT_TRUE(player_.WaitForWindow("UIPersonal"));
        ASSERT_TRUE(player_.FollowGuide()) << "inbox";
        ASSERT_TRUE(player_.FollowGuide()) << "the mail";
        ASSERT_TRUE(player_.WaitForWindow("UIPersonalEmail"));
        ASSERT_TRUE(player_.FollowGuide()) << "claim";
        ASSERT_TRUE(player_.WaitForRequest("CClaimMail"));
        ASSERT_TRUE(player_.WaitForRequest("CEmailReward"));
        ASSERT_TRUE(player_.WaitForWindow("UIPublicRewardPanel"));
        ASSERT_TRUE(player_.Tap("UIPublicRewardPanel/BtnSure")) << "the mail's reward";
        ASSERT_TRUE(player_.FollowGuide()) << "lobby";
        ASSERT_TRUE(player_.WaitForWindow("UIChapterSelect"));
        ASSERT_TRUE(player_.WaitForWindowGone("UIPersonalEmail"));
        ASSERT_TRUE(player_.WaitForWindowGone("UIAnimation"));
    }

    // The room list with its two bars and, above them, `above` (lowest layer first): the whole window
    // stack but its Effect layer, where hints and reward flights come and go; no room loaded.
    void ExpectTheRoomListAfterAStep(const std::vector<testsupport::ScriptedPlayer::Window>& above = {}) {
        using Window = testsupport::ScriptedPlayer::Window;
        std::vector<Window> expected{{"UIChapterSelect", UIWindowLayer::Normal, true},
                                     {"UILobbyBottom", UIWindowLayer::MainBottomBar, true},
                                     {"UILobbyTop", UIWindowLayer::MainTopBar, true}};
        expected.insert(expected.end(), above.begin(), above.end());
        const std::vector<Window> stack = testsupport::ScriptedPlayer::WindowStack();
        std::vector<Window> shown;
        for (const Window& window : stack) {
            if (window.layer != UIWindowLayer::Effect) shown.push_back(window);
        }
        EXPECT_EQ(shown, expected) << testsupport::ScriptedPlayer::Describe(stack);
        EXPECT_EQ(RoomManager::Instance->GetCurrentRoomId(), 0u);
    }

    void ExpectNoErrorOutsideTheAllowList() {
        for (const engine::Log::Line& line : CapturedLog().Lines()) {
            if (line.level != engine::LogLevel::Error) continue;
            bool allowed = false;
            for (const std::string& known : playroute::kAllowedErrors) allowed = allowed || line.text.find(known) != std::string::npos;
            EXPECT_TRUE(allowed) << line.text;
        }
    }

    // Where a route ends: the state the route's end checks describe, no error line.
    void ExpectTheRoutesEnd() {
        RouteEndChecks(player_, Server()).ExpectAll();
        ExpectNoErrorOutsideTheAllowList();
    }

    // The live room and the voting tab.

    // The path from the scene root that names this very object, "[n]" picking it among same-named siblings.
    static std::string IndexedPathOf(const engine::Ref<engine::SceneObject>& object) {
        std::string path;
        for (engine::Ref<engine::Transform> at = object->GetTransform(); at; at = at->Parent()) {
            std::string part = at->Name();
            if (const engine::Ref<engine::Transform> parent = at->Parent()) {
                int before = 0;
                for (int index = 0; index < parent->ChildCount() && parent->GetChild(index) != at; ++index)
                    before += parent->GetChild(index)->Name() == part ? 1 : 0;
                if (before > 0) part += "[" + std::to_string(before) + "]";
            }
            path = path.empty() ? part : part + "/" + path;
        }
        return path;
    }

    // The window `name` when it is open.
    template <class Controller>
    static engine::Ref<Controller> OpenWindowOf(const std::string& name) {
        const auto manager = engine::FindFirstActive<UIManager>();
        const auto window = manager ? manager->GetUIWindow<Controller>(name) : engine::Ref<Controller>();
        return window && window->mIsOpen ? window : engine::Ref<Controller>();
    }

    // Taps the object `find` gives once there is one.
    ::testing::AssertionResult TapFound(const std::function<engine::Ref<engine::SceneObject>()>& find,
                                        const std::string& what) {
        engine::Ref<engine::SceneObject> found;
        if (!player_.PlayUntil([&] { return static_cast<bool>(found = find()); }))
            return ::testing::AssertionFailure() << "no " << what << " showed\n" << player_.Report();
        return player_.Tap(IndexedPathOf(found));
    }

    // The room list's live cell of the room.
    static engine::Ref<engine::SceneObject> LiveCellOf(uint32_t roomId) {
        const auto list = OpenWindowOf<UIChapterSelectController>("UIChapterSelect");
        if (!list || !list->_LiveRoomchapterList) return {};
        for (const auto& slot : list->_LiveRoomchapterList->Slots()) {
            const auto cell = slot && slot->HasItem() ? std::dynamic_pointer_cast<ChapterItemLiveRoom>(slot->GetItem())
                                                      : nullptr;
            if (cell && cell->Data().room && cell->Data().room->room_id() == roomId) return cell->Object();
        }
        return {};
    }

    // The room ids of the client's live list, in its order.
    static std::vector<uint32_t> LiveRoomIds() {
        std::vector<uint32_t> ids;
        if (const auto& rooms = CachedDataRoomList::Instance().GetLiveRoomDataList()) {
            for (const auto& room : *rooms) ids.push_back(room->room_id());
        }
        return ids;
    }

    // From the room list through the room's page and its Go to the decorating screen with the room loaded.
    void EnterTheLiveRoom(uint32_t roomId) {
        ASSERT_TRUE(TapFound([&] { return LiveCellOf(roomId); }, "live cell of room " + std::to_string(roomId)));
        ASSERT_TRUE(player_.WaitForWindow("UIRoomDetailedMsgPage"));
        ASSERT_TRUE(player_.Tap("UIRoomDetailedMsgPage/MasterContent/BtnGo"));
        ASSERT_TRUE(player_.WaitForWindow("UIInHomeBottom"));
        ASSERT_TRUE(RoomManager::Instance);
        EXPECT_EQ(RoomManager::Instance->GetCurrentRoomId(), roomId);
    }

    // The decorating screen's bubble over the node; null while there is none.
    static engine::Ref<engine::SceneObject> BubbleOf(int32_t nodeId) {
        const auto screen = OpenWindowOf<UIInHomeBottomController>("UIInHomeBottom");
        const auto* bubble = screen ? screen->_bubbles.Find(nodeId) : nullptr;
        return bubble && (*bubble)->Button() ? (*bubble)->Button()->GetSceneObject() : engine::Ref<engine::SceneObject>();
    }

    // The button of the picker's shop cell of the item; null while the shop grid does not list it.
    static engine::Ref<engine::SceneObject> ShopCellOf(uint32_t itemId) {
        const engine::Ref<engine::SceneObject> grid = testsupport::ScriptedPlayer::Find(playroute::kShopGoods);
        if (!grid || !grid->ActiveInHierarchy()) return {};
        const std::string name = std::to_string(itemId);
        for (int index = 0; index < grid->GetTransform()->ChildCount(); ++index) {
            const engine::Ref<engine::Transform> cell = grid->GetTransform()->GetChild(index)->Find(name + "/" + name);
            if (cell && cell->GetSceneObject()->ActiveInHierarchy()) return cell->GetSceneObject();
        }
        return {};
    }

    // The picker's sections stacked: the Own grid fitted to its cells (a frame after it is filled, which is
    // sooner than a person taps) and the Shop header moved right under it.
    static bool PickerSectionsStacked() {
        const engine::Ref<engine::SceneObject> own = testsupport::ScriptedPlayer::Find(playroute::kOwnedGoods);
        const engine::Ref<engine::SceneObject> header = testsupport::ScriptedPlayer::Find(playroute::kShopHeader);
        if (!own || !header || !own->ActiveInHierarchy() || !header->ActiveInHierarchy()) return false;
        const float ownBottom = engine::RectTransform::Of(own)->GetWorldCorners()[0].y;
        const float headerTop = engine::RectTransform::Of(header)->GetWorldCorners()[2].y;
        return std::abs(ownBottom - headerTop) < 0.5f;
    }

    // The node's bubble tapped and the item taken from the picker's shop: an unbought preview on the node.
    void PreviewAShopItem(int32_t nodeId, uint32_t itemId) {
        ASSERT_TRUE(TapFound([&] { return BubbleOf(nodeId); }, "bubble of node " + std::to_string(nodeId)));
        ASSERT_TRUE(player_.PlayUntil(PickerSectionsStacked)) << "the picker's sections never stacked";
        ASSERT_TRUE(player_.Tap(playroute::kShopTab));
        ASSERT_TRUE(TapFound([&] { return ShopCellOf(itemId); }, "shop cell of item " + std::to_string(itemId)));
        const RoomManager::ItemData* placed = nullptr;
        EXPECT_TRUE(player_.PlayUntil([&] { return (placed = RoomManager::Instance->GetItem(nodeId)) != nullptr; }));
        EXPECT_EQ(placed ? placed->itemTId : 0, static_cast<int32_t>(itemId));
    }

    // The lobby's back button: the room is saved and left, still loaded, for the room list.
    void LeaveTheRoomByTheBackButton() {
        ASSERT_TRUE(player_.Tap("UILobbyTop/Top/BtnBack"));
        ASSERT_TRUE(player_.WaitForRequest("CSaveRoom"));
        ASSERT_TRUE(player_.WaitForWindowGone("UIInHomeBottom"));
        ASSERT_TRUE(player_.WaitForWindow("UIChapterSelect"));
    }

    // The first of the objects at `paths` that shows; null while none does.
    static engine::Ref<engine::SceneObject> FirstShown(std::initializer_list<const char*> paths) {
        for (const char* path : paths) {
            const engine::Ref<engine::SceneObject> object = testsupport::ScriptedPlayer::Find(path);
            if (object && object->ActiveInHierarchy()) return object;
        }
        return {};
    }

    // Submit with one unbought preview: the buy notice, buy, the room page in commit mode, Go, the commit
    // and its result panel claimed, back to the room list.
    void SubmitBuyAndCommit() {
        ASSERT_TRUE(player_.Tap(playroute::kTaskPanelSubmit));
        ASSERT_TRUE(player_.WaitForWindow("UIBoxItemToBuyNotice"));
        ASSERT_TRUE(player_.Tap("UIBoxItemToBuyNotice/Panel/ImageBg/ConfirmButton"));
        ASSERT_TRUE(player_.WaitForRequest("CBuyItem"));
        ASSERT_TRUE(player_.WaitForWindow("UIRoomDetailedMsgPage"));
        const auto page = OpenWindowOf<UIRoomDetailedMsgPageController>("UIRoomDetailedMsgPage");
        ASSERT_TRUE(page);
        EXPECT_EQ(page->_showType, UIRoomDetailedMsgPageController::ShowType::CommitRoom);
        ASSERT_TRUE(player_.Tap("UIRoomDetailedMsgPage/MasterContent/BtnGo"));
        ASSERT_TRUE(player_.WaitForRequest("CCommitRoom"));
        ASSERT_TRUE(player_.WaitForWindow("UICongratsPanel"));
        // The claim button of whichever of its two layouts the panel shows.
        ASSERT_TRUE(TapFound([] { return FirstShown({"UICongratsPanel/MasterContent/OnlyOneButtonGroup",
                                                     "UICongratsPanel/MasterContent/TwoButtonGroup/BtnGo"}); },
                             "claim button"));
        ASSERT_TRUE(player_.WaitForWindow("UIChapterSelect"));
        ASSERT_TRUE(player_.WaitForWindowGone("UIInHomeBottom"));
        ASSERT_NO_FATAL_FAILURE(CloseThePromptsAfterTheCommit());
    }

    // Back on the room list after a commit: the rating prompt the popup queue shows closed, the piggy
    // bank's reward window gone by itself after 3.5 s.
    void CloseThePromptsAfterTheCommit() {
        ASSERT_TRUE(player_.WaitForWindow("UIRateUs"));
        ASSERT_TRUE(player_.Tap("UIRateUs/BaseBoard/CloseButton")) << "the rating prompt";
        ASSERT_TRUE(player_.WaitForWindowGone("UIRateUs"));
        ASSERT_TRUE(player_.WaitForWindowGone(playroute::kPiggyBankReward, routeend::FramesFor(kPiggyBankRewardSeconds)));
    }

    static constexpr int kSettleFrames = 300;
    static constexpr float kPiggyBankRewardSeconds = 3.5f;

    // Live room 12 from the room list: an unbought table previewed on its table node, the room left by the
    // lobby's back button (saved), entered again (still loaded, the preview kept), submitted, the table
    // bought, the design committed and its result claimed.
    void PlayTheLiveRoomThroughItsCommit() {
        using playroute::kLiveRoom;
        const std::vector<uint32_t> live = LiveRoomIds();
        EXPECT_TRUE(!live.empty() && live.front() == kLiveRoom) << ::testing::PrintToString(live);
        ASSERT_NO_FATAL_FAILURE(EnterTheLiveRoom(kLiveRoom));
        ASSERT_NO_FATAL_FAILURE(PreviewAShopItem(playroute::kTableNode, playroute::kUnownedTable));
        ASSERT_NO_FATAL_FAILURE(LeaveTheRoomByTheBackButton());
        EXPECT_EQ(RoomManager::Instance->GetCurrentRoomId(), kLiveRoom);
        EXPECT_TRUE(RoomManager::Instance->IsCurrentRoomReady(false));
        ASSERT_NO_FATAL_FAILURE(EnterTheLiveRoom(kLiveRoom));
        const RoomManager::ItemData* preview = RoomManager::Instance->GetItem(playroute::kTableNode);
        EXPECT_EQ(preview ? preview->itemTId : 0, static_cast<int32_t>(playroute::kUnownedTable)) << "the preview is kept";
        const auto* previews = RoomManager::Instance->ItemNotBuy();
        EXPECT_EQ(previews ? previews->size() : 0u, 1u);
        ASSERT_NO_FATAL_FAILURE(SubmitBuyAndCommit());
    }

    // The last request of the type the server received; null when none came.
    template <class Request>
    std::shared_ptr<Request> LastRequestOf(const std::string& type) {
        const auto calls = Server().RequestsOf(type);
        return calls.empty() ? nullptr : std::dynamic_pointer_cast<Request>(calls.back().message);
    }

    // The design's placement, node by node.
    static std::map<uint32_t, uint32_t> Placement(const RoomData& design) {
        std::map<uint32_t, uint32_t> items;
        for (const RoomData::RoomItem& item : design.room_items()) items[item.node_id()] = item.item_id();
        return items;
    }

    // The game requests from `first` on, without the room list's refreshes of the activities and the mail,
    // which each opening of the list sends.
    std::vector<std::string> StepRequestsFrom(size_t first) {
        const std::vector<std::string> game = GameRequests();
        std::vector<std::string> steps;
        for (size_t index = first; index < game.size(); ++index) {
            if (game[index] != "CGetResActivities" && game[index] != "CListMail") steps.push_back(game[index]);
        }
        return steps;
    }

    // What the live room's play, from game request `first` on, left on the server and in the client: the
    // saved placement asked for on entering, the save with the preview, the table bought, the commit of
    // the owned table with the app's version, the room moved from the live list to the server's voting
    // list with its design.
    void ExpectTheLiveRoomCommitted(size_t first) {
        using namespace playroute;
        EXPECT_THAT(StepRequestsFrom(first),
                    ::testing::ElementsAre("CGetRoomRecord", "CSaveRoom", "CBuyItem", "CCommitRoom", "CListRoom"));
        const std::map<uint32_t, uint32_t> placed{{kTableNode, kUnownedTable}};
        const auto save = LastRequestOf<CSaveRoom>("CSaveRoom");
        ASSERT_TRUE(save);
        EXPECT_EQ(save->room_data().room_id(), kLiveRoom);
        EXPECT_EQ(Placement(save->room_data()), placed);
        const auto buy = LastRequestOf<CBuyItem>("CBuyItem");
        ASSERT_TRUE(buy);
        EXPECT_EQ(buy->item_id(), kUnownedTable);
        const auto commit = LastRequestOf<CCommitRoom>("CCommitRoom");
        ASSERT_TRUE(commit);
        EXPECT_EQ(commit->room_data().room_id(), kLiveRoom);
        EXPECT_EQ(commit->version(), StringUtils::StringToUInt(AssetConfigController::Instance().VersionCode));
        EXPECT_NE(commit->version(), 0u);
        EXPECT_EQ(Placement(commit->room_data()), placed);
        for (const RoomData::RoomItem& item : commit->room_data().room_items()) EXPECT_FALSE(item.is_free());

        const int64_t player = routeend::RoutePlayer(Server());
        const Bag bag = Server().Bags().BagOf(player);
        const auto table = bag.items().find(std::to_string(kUnownedTable));
        EXPECT_TRUE(table != bag.items().end() && table->second > 0) << "the bought table is in the bag";
        EXPECT_THAT(LiveRoomIds(), ::testing::Not(::testing::Contains(kLiveRoom)));
        RouteEndChecks(player_, Server()).ExpectTheCommittedRoomsUpForVotingWithTheirItems();
    }

    // The voting tab over the lobby's bars after the batch, its reward panels gone: the whole window stack
    // once the reward flights on the Effect layer have landed.
    void ExpectTheVotingTabAfterTheBatch() {
        using Window = testsupport::ScriptedPlayer::Window;
        const std::vector<Window> expected{{"UIVote", UIWindowLayer::Normal, true},
                                           {"UILobbyBottom", UIWindowLayer::MainBottomBar, true},
                                           {"UILobbyTop", UIWindowLayer::MainTopBar, true}};
        player_.PlayUntil([&] { return testsupport::ScriptedPlayer::WindowStack() == expected; }, kSettleFrames);
        EXPECT_THAT(testsupport::ScriptedPlayer::WindowStack(), ::testing::ElementsAreArray(expected));
    }

    // The batch's two votes from game request `first` on, each with its room and both designs of its pair
    // (the upper design of the first pair chosen, the lower of the second), the next vote room asked for
    // after the reward panel, and the server moved on to it.
    void ExpectTheBatchVoted(size_t first) {
        EXPECT_THAT(StepRequestsFrom(first),
                    ::testing::ElementsAre("CVote", "CVote", "CGetVoteRoom", "CGetVoteRecord", "CEventReward"));
        const auto calls = Server().RequestsOf("CVote");
        ASSERT_EQ(calls.size(), 2u);
        std::vector<std::shared_ptr<CVote>> votes;
        for (const auto& call : calls) votes.push_back(std::dynamic_pointer_cast<CVote>(call.message));
        ASSERT_TRUE(votes[0] && votes[1]);
        const uint32_t room = votes[0]->room_id();
        EXPECT_EQ(votes[1]->room_id(), room);
        const SGetVoteRecord pairs = Server().Votes().Pairs(room);
        ASSERT_EQ(pairs.room_records_size(), 2);
        const auto design = [&](int pair, int slot) { return pairs.room_records(pair).records(slot).record_id(); };
        EXPECT_EQ(votes[0]->record_id(), design(0, 0));
        EXPECT_EQ(votes[0]->unselected_record_id(), design(0, 1));
        EXPECT_EQ(votes[1]->record_id(), design(1, 1));
        EXPECT_EQ(votes[1]->unselected_record_id(), design(1, 0));
        EXPECT_EQ(Server().Votes().VoteCount(routeend::RoutePlayer(Server())), 0)
            << "the next vote room has no votes yet";
    }

    // The voting tab from the lobby: Go, the first pair's upper design chosen, the second pair's lower one,
    // the batch's reward panel confirmed with its video, which asks for the next vote room, and the video's
    // own reward panel confirmed.
    void VoteOnTheBatch() {
        ASSERT_TRUE(player_.Tap("UILobbyBottom/Bottom/BtnRate"));
        ASSERT_TRUE(player_.WaitForWindow("UIVote"));
        ASSERT_TRUE(player_.Tap("UIVote/Waiting/BtnGo"));
        const auto vote = [&](bool up) {
            const auto tab = OpenWindowOf<UIVoteController>("UIVote");
            if (!tab) return ::testing::AssertionFailure() << "the voting tab closed\n" << player_.Report();
            const std::string path = IndexedPathOf((up ? tab->_classPlayerObj1 : tab->_classPlayerObj2)->_btnVote);
            if (!player_.PlayUntil([&] { return tab->_classPlayerObj1->PlayerPicIsShow && tab->_classPlayerObj2->PlayerPicIsShow; }))
                return ::testing::AssertionFailure() << "the pair's pictures did not show\n" << player_.Report();
            return player_.Tap(path);
        };
        ASSERT_TRUE(vote(true));
        ASSERT_TRUE(player_.WaitForRequest("CVote"));
        ASSERT_TRUE(vote(false));
        ASSERT_TRUE(player_.WaitForRequest("CVote"));
        ASSERT_TRUE(player_.WaitForWindow("UIPublicRewardPanel"));
        // With a video on offer the panel shows the button that also plays it in place of its plain one.
        ASSERT_TRUE(player_.Tap("UIPublicRewardPanel/BtnAds"));
        ASSERT_TRUE(player_.WaitForRequest("CGetVoteRoom"));
        ASSERT_TRUE(player_.WaitForWindowGone("UIPublicRewardPanel"));
        // The rewarded video pays its own reward, on a panel of its own.
        ASSERT_TRUE(player_.WaitForRequest("CEventReward"));
        ASSERT_TRUE(player_.WaitForWindow("UIPublicRewardPanel"));
        ASSERT_TRUE(player_.Tap("UIPublicRewardPanel/BtnSure"));
        ASSERT_TRUE(player_.WaitForWindowGone("UIPublicRewardPanel"));
    }
};

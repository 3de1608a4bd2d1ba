#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_road_fixture.h"
#include "game/RoomManager.h"
#include "screens/decorate/UIInHomeBottomController.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "ui/guide/UIGuideController.h"
#include "ui/window/UIManager.h"

namespace playroute {

constexpr const char* kOwnedGoods =
    "UIInHomeBottom/Bottom/SpriteSelect/SelectUI/ChooseGoodsItem/GoodsScrollView/Viewport/GridV/GoodsGridOwn";
constexpr const char* kShopGoods =
    "UIInHomeBottom/Bottom/SpriteSelect/SelectUI/ChooseGoodsItem/GoodsScrollView/Viewport/GridV/GoodsGridShop";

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
        const auto manager = engine::FindFirstActive<UIManager>();
        const auto screen = manager ? manager->GetUIWindow<UIInHomeBottomController>(UIInHomeBottomController::kWindowName)
                                    : engine::Ref<UIInHomeBottomController>();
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
            const auto manager = engine::FindFirstActive<UIManager>();
            const auto guide = manager ? manager->GetUIWindow<UIGuideController>(UIGuideController::kWindowName)
                                       : engine::Ref<UIGuideController>();
            target = guide && guide->mIsOpen ? guide->_targetObj : engine::Ref<engine::SceneObject>();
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
        ASSERT_TRUE(player_.WaitForWindow("UIRoomDetailedMsgPage"));
        ASSERT_TRUE(player_.FollowGuide()) << "go";
        ASSERT_TRUE(player_.WaitForRequest("CCommitNewPlayerRoom"));
        ASSERT_TRUE(player_.WaitForWindow("UICongratsPanel"));
        ASSERT_TRUE(player_.FollowGuide()) << "claim";
        ASSERT_TRUE(player_.WaitForWindow("UIChapterSelect"));
        ASSERT_TRUE(player_.WaitForWindowGone("UIInHomeBottom"));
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
        ASSERT_TRUE(player_.WaitForWindow("UIRoomDetailedMsgPage"));
        ASSERT_TRUE(player_.FollowGuide()) << "go";
        ASSERT_TRUE(player_.WaitForRequest("CCommitRoom"));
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
};

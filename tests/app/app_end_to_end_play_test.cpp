#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_road_fixture.h"
#include "game/RoomManager.h"
#include "home/home_api.pb.h"
#include "home/home_common.pb.h"
#include "platform/account.pb.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/EventSystem.h"
#include "ui/guide/UIGuideController.h"
#include "ui/window/UIManager.h"

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;
using Window = testsupport::ScriptedPlayer::Window;

namespace {

constexpr const char* kOwnedGoods =
    "UIInHomeBottom/Bottom/SpriteSelect/SelectUI/ChooseGoodsItem/GoodsScrollView/Viewport/GridV/GoodsGridOwn";
constexpr const char* kSubmit = "UIInHomeBottom/Bottom/SpriteSelect/SelectUI/BtnSubmit";

// The game requests of a new player's post-login load, sent side by side.
const std::vector<std::string> kPostLoginSet{
    "CGetShopSale", "CListCommittedFinishedRecord", "CGetVoteRoom", "CGetBag",   "CListItems",   "CGetGuideRoom",
    "CListRoom",    "CListMail",                    "CGetNormalBundles", "CGetVoteRecord", "CRoomNode"};

// Error lines the route may log today, each with its reason.
const std::vector<std::string> kAllowedErrors{
    "no room loaded, please load a room first.",   // the decorating screen reads the room after it is unloaded
};

// A new player plays the client from an empty device against the local server, as a person on a phone:
// every tap goes through the hit test, every wait is bounded.
class EndToEndPlayTest : public ClientRoadFixture {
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

    // The button of the picker's first owned item, once the picker lists one.
    std::string FirstOwnedItem() {
        engine::Ref<engine::SceneObject> slot;
        player_.PlayUntil([&] {
            slot = testsupport::ScriptedPlayer::Find(std::string(kOwnedGoods) + "/Slot(Clone)");
            return slot && slot->ActiveInHierarchy() && slot->GetTransform()->ChildCount() > 0;
        });
        const std::string id = slot && slot->GetTransform()->ChildCount() > 0 ? slot->GetTransform()->GetChild(0)->Name() : "(none)";
        return std::string(kOwnedGoods) + "/Slot(Clone)/" + id + "/" + id;
    }

    // Each guided bubble tapped through the guide's hole, then the first owned item for it.
    void PlaceTheGuidedItems(int count) {
        for (int node = 0; node < count; ++node) {
            ASSERT_TRUE(player_.FollowGuide()) << "bubble " << node;
            ASSERT_TRUE(player_.Tap(FirstOwnedItem())) << "item " << node;
        }
    }

    // The guide overlay's target once the overlay is open over one; null when none shows in time.
    engine::Ref<engine::SceneObject> GuideTarget() {
        engine::Ref<engine::SceneObject> target;
        player_.PlayUntil([&] {
            const auto manager = engine::FindFirstActive<UIManager>();
            const auto guide = manager ? manager->GetUIWindow<UIGuideController>(UIGuideController::kWindowName)
                                       : engine::Ref<UIGuideController>();
            target = guide && guide->mIsOpen ? guide->_targetObj : engine::Ref<engine::SceneObject>();
            return static_cast<bool>(target);
        });
        return target;
    }

    // The tutorial room from its welcome box through its commit and the claimed commit result, each step
    // where the guide leads.
    void PlayTheTutorialRoomToTheRoomList() {
        ASSERT_TRUE(RoomManager::Instance);
        EXPECT_EQ(RoomManager::Instance->GetCurrentRoomId(), 101u);
        ASSERT_TRUE(player_.WaitForText("Let us decorate your first room together."));
        ASSERT_TRUE(player_.Tap("UIMsgBox/BtnSure"));
        ASSERT_NO_FATAL_FAILURE(PlaceTheGuidedItems(5));
        // The submit guide marks a frame laid over the submit button; the tap through its hole lands on the button.
        const engine::Ref<engine::SceneObject> submitGuide = GuideTarget();
        ASSERT_TRUE(submitGuide);
        EXPECT_EQ(submitGuide->Name(), "SubmitGuide");
        ASSERT_TRUE(player_.Tap(kSubmit));
        ASSERT_TRUE(player_.WaitForWindow("UIRoomDetailedMsgPage"));
        ASSERT_TRUE(player_.FollowGuide()) << "go";
        ASSERT_TRUE(player_.WaitForRequest("CCommitNewPlayerRoom"));
        ASSERT_TRUE(player_.WaitForWindow("UICongratsPanel"));
        ASSERT_TRUE(player_.FollowGuide()) << "claim";
        ASSERT_TRUE(player_.WaitForWindow("UIChapterSelect"));
        ASSERT_TRUE(player_.WaitForWindowGone("UIInHomeBottom"));
    }

    void ExpectNoErrorOutsideTheAllowList() {
        for (const engine::Log::Line& line : CapturedLog().Lines()) {
            if (line.level != engine::LogLevel::Error) continue;
            bool allowed = false;
            for (const std::string& known : kAllowedErrors) allowed = allowed || line.text.find(known) != std::string::npos;
            EXPECT_TRUE(allowed) << line.text;
        }
    }
};

TEST_F(EndToEndPlayTest, ANewPlayerPlaysTheTutorialRoomThroughItsCommitToTheLobby) {
    ASSERT_NO_FATAL_FAILURE(StartUpAndPlay());
    ASSERT_NO_FATAL_FAILURE(PlayTheTutorialRoomToTheRoomList());

    const std::vector<std::string> game = GameRequests();
    ASSERT_GE(game.size(), 5 + kPostLoginSet.size());
    EXPECT_THAT(std::vector<std::string>(game.begin(), game.begin() + 5),
                ElementsAre("CGetConfig", "CGetConfig", "CLogin", "CGetProfile", "CCreateProfile"));
    EXPECT_THAT(std::vector<std::string>(game.begin() + 5, game.begin() + 5 + kPostLoginSet.size()),
                UnorderedElementsAreArray(kPostLoginSet));
    EXPECT_THAT(std::vector<std::string>(game.begin() + 5 + kPostLoginSet.size(), game.end()),
                ElementsAre("CCommitNewPlayerRoom"));

    const auto commits = Server().RequestsOf("CCommitNewPlayerRoom");
    ASSERT_EQ(commits.size(), 1u);
    const auto commit = std::dynamic_pointer_cast<CCommitNewPlayerRoom>(commits.front().message);
    ASSERT_TRUE(commit);
    EXPECT_EQ(commit->room_data().room_id(), 101u);
    std::vector<uint32_t> nodes;
    for (const auto& item : commit->room_data().room_items()) nodes.push_back(item.node_id());
    EXPECT_THAT(nodes, UnorderedElementsAreArray({10101u, 10102u, 10103u, 10104u, 10105u}));

    // The guide waits a frame after the room list shows, then lies over the first live cell.
    const engine::Ref<engine::SceneObject> guided = GuideTarget();
    const std::vector<Window> stack = testsupport::ScriptedPlayer::WindowStack();
    ASSERT_TRUE(guided) << testsupport::ScriptedPlayer::Describe(stack);
    EXPECT_THAT(testsupport::ScriptedPlayer::PathOf(guided), ::testing::EndsWith("/UIChapterSelect(Clone)/GuideObj"));
    EXPECT_THAT(stack, ::testing::Contains(Window{"UIChapterSelect", UIWindowLayer::Normal, true}));
    EXPECT_THAT(stack, ::testing::Contains(Window{"UILobbyTop", UIWindowLayer::MainTopBar, true}));
    EXPECT_THAT(stack, ::testing::Contains(Window{"UILobbyBottom", UIWindowLayer::MainBottomBar, true}));
    EXPECT_THAT(stack, ::testing::Contains(Window{"UIGuide", UIWindowLayer::Guide, true}));
    for (const Window& window : stack) EXPECT_NE(window.name, "UIInHomeBottom") << testsupport::ScriptedPlayer::Describe(stack);
    EXPECT_EQ(RoomManager::Instance->GetCurrentRoomId(), 0u);

    const auto logins = Server().RequestsOf("CLogin");
    ASSERT_EQ(logins.size(), 1u);
    const auto login = std::dynamic_pointer_cast<CLogin>(logins.front().message);
    ASSERT_TRUE(login);
    const Bag bag = Server().Bags().BagOf(Server().IssueTokens(login->device_id()).playerId);
    using TopBar = testsupport::ScriptedPlayer::TopBar;
    const TopBar shown{bag.energy(), bag.cash(), bag.gem()};
    EXPECT_TRUE(player_.PlayUntil([&] { return testsupport::ScriptedPlayer::TopBarNumbers() == shown; }))
        << testsupport::ScriptedPlayer::TopBarNumbers().value_or(TopBar{-1, -1, -1}).cash << " cash shown, "
        << bag.cash() << " on the server";
    EXPECT_TRUE(engine::EventSystem::InputEnabled());
    ExpectNoErrorOutsideTheAllowList();
}

}  // namespace

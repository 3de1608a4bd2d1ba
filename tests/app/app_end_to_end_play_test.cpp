#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/RoomManager.h"
#include "home/home_api.pb.h"
#include "platform/engine/SceneObject.h"
#include "play_route_fixture.h"
#include "route_end_checks.h"

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;
using playroute::kPostLoginSet;
using Window = testsupport::ScriptedPlayer::Window;

namespace {

class EndToEndPlayTest : public PlayRouteFixture {
protected:
    // The shop's rug bought for room 102, then the room committed with it and the player's tutorial lamp.
    void ExpectTheSecondTutorialRoomBoughtAndCommitted() {
        std::vector<std::string> sales;
        for (const std::string& type : GameRequests()) {
            if (type == "CBuyItem" || type == "CCommitRoom") sales.push_back(type);
        }
        EXPECT_THAT(sales, ElementsAre("CBuyItem", "CCommitRoom"));
        const auto buys = Server().RequestsOf("CBuyItem");
        ASSERT_EQ(buys.size(), 1u);
        EXPECT_EQ(std::dynamic_pointer_cast<CBuyItem>(buys.front().message)->item_id(), 40001u);
        const auto commits = Server().RequestsOf("CCommitRoom");
        ASSERT_EQ(commits.size(), 1u);
        const auto commit = std::dynamic_pointer_cast<CCommitRoom>(commits.front().message);
        ASSERT_TRUE(commit);
        EXPECT_EQ(commit->room_data().room_id(), 102u);
        std::vector<std::pair<uint32_t, uint32_t>> placed;
        for (const auto& item : commit->room_data().room_items()) {
            placed.emplace_back(item.node_id(), item.item_id());
            EXPECT_FALSE(item.is_free());
        }
        EXPECT_THAT(placed, UnorderedElementsAreArray({std::pair{20101u, 40001u}, std::pair{20102u, 30001u}}));
    }

    // Back on the room list: its bars, no decorating screen, no room loaded.
    void ExpectTheRoomListAfterAStep() {
        const std::vector<Window> stack = testsupport::ScriptedPlayer::WindowStack();
        EXPECT_THAT(stack, ::testing::Contains(Window{"UIChapterSelect", UIWindowLayer::Normal, true}));
        EXPECT_THAT(stack, ::testing::Contains(Window{"UILobbyTop", UIWindowLayer::MainTopBar, true}));
        EXPECT_THAT(stack, ::testing::Contains(Window{"UILobbyBottom", UIWindowLayer::MainBottomBar, true}));
        for (const Window& window : stack) EXPECT_NE(window.name, "UIInHomeBottom") << testsupport::ScriptedPlayer::Describe(stack);
        EXPECT_EQ(RoomManager::Instance->GetCurrentRoomId(), 0u);
    }
};

TEST_F(EndToEndPlayTest, ANewPlayerPlaysTheTutorialRoomThroughItsCommitToTheLobby) {
    ASSERT_NO_FATAL_FAILURE(StartUpAndPlay());
    ExpectReleaseFetches(ResourceFetches(),
                         {"Version.1.txt", "v1_0_0/ui/login.ab", "v1_0_0/pathfileother.txt"});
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

    ASSERT_NO_FATAL_FAILURE(PlayTheSecondTutorialRoomToTheRoomList());
    ExpectTheSecondTutorialRoomBoughtAndCommitted();
    ExpectTheRoomListAfterAStep();
    RouteEndChecks(player_, Server()).ExpectAll();
    ExpectNoErrorOutsideTheAllowList();
}

}  // namespace

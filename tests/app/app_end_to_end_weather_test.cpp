#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "home/home_api.pb.h"
#include "home/home_common.pb.h"
#include "platform/account.pb.h"
#include "platform/engine/Clock.h"
#include "platform/profile.pb.h"
#include "platform/ui/EventSystem.h"
#include "play_route_fixture.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;
using Window = testsupport::ScriptedPlayer::Window;

namespace {

// The game requests of a new player's post-login load, sent side by side.
const std::vector<std::string> kPostLoginSet{"CGetShopSale",      "CListCommittedFinishedRecord",
                                             "CGetVoteRoom",      "CGetBag",
                                             "CListItems",        "CGetGuideRoom",
                                             "CListRoom",         "CListMail",
                                             "CGetNormalBundles", "CGetVoteRecord",
                                             "CRoomNode"};
// What a start fetches of the release when its bundles are those of the package: the version file and
// the path map's checksum.
const std::set<std::string> kReleaseChecked{"Version.1.txt", "v1_0_0/pathfileother.txt"};

std::vector<std::string> Slice(const std::vector<std::string>& all, size_t from, size_t count) {
    return {all.begin() + static_cast<std::ptrdiff_t>(from),
            all.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

// The route as far as its steps are built, from an empty data folder to the room list.
class RouteTest : public PlayRouteFixture {
protected:
    void PlayTheRouteAfterTheStartUp() { ASSERT_NO_FATAL_FAILURE(PlayTheTutorialRoomToTheRoomList()); }

    // The player's id on the server, from the first device login.
    int64_t PlayerId() {
        const auto logins = Server().RequestsOf("CLogin");
        const auto login =
            logins.empty() ? nullptr : std::dynamic_pointer_cast<CLogin>(logins.front().message);
        return login ? Server().IssueTokens(login->device_id()).playerId : 0;
    }

    // Where the route ends today: the room list with the guide over its first live cell, the top bar
    // showing the server's bag, no room loaded, input on, no error line.
    void ExpectTheRoutesEnd() {
        EXPECT_TRUE(GuideTarget()) << player_.Report();
        const std::vector<Window> stack = testsupport::ScriptedPlayer::WindowStack();
        EXPECT_THAT(stack, Contains(Window{"UIChapterSelect", UIWindowLayer::Normal, true}));
        EXPECT_THAT(stack, Contains(Window{"UILobbyTop", UIWindowLayer::MainTopBar, true}));
        EXPECT_THAT(stack, Contains(Window{"UILobbyBottom", UIWindowLayer::MainBottomBar, true}));
        EXPECT_THAT(stack, Contains(Window{"UIGuide", UIWindowLayer::Guide, true}));
        EXPECT_EQ(RoomManager::Instance->GetCurrentRoomId(), 0u);
        const Bag bag = Server().Bags().BagOf(PlayerId());
        const testsupport::ScriptedPlayer::TopBar shown{bag.energy(), bag.cash(), bag.gem()};
        EXPECT_TRUE(player_.PlayUntil([&] { return testsupport::ScriptedPlayer::TopBarNumbers() == shown; }))
            << "the top bar shows another bag than the server's" << player_.Report();
        EXPECT_TRUE(engine::EventSystem::InputEnabled());
        ExpectNoErrorOutsideTheAllowList();
    }
};

class EndToEndSecondStartTest : public RouteTest {
protected:
    // The second start as the player tool plays it: the login screen without the privacy dialog, play,
    // the room list.
    static constexpr const char* kSecondStart =
        "window UILogin @3000\nprivacy unseen\ntap UILogin/BtnPlaygame\nwindow UIChapterSelect @3000\n"
        "privacy unseen\nstack\n";
};

// The next day: the first login's access token (24 h) has run out, so the client logs in again by its
// refresh token and reads its save copy, as the login road does for a start without a live token.
TEST_F(EndToEndSecondStartTest, TheNextDaysStartGoesFromPlayToTheRoomListWithoutPrivacyOrDownload) {
    ASSERT_NO_FATAL_FAILURE(StartUpAndPlay());
    ASSERT_NO_FATAL_FAILURE(PlayTheRouteAfterTheStartUp());
    ASSERT_NO_FATAL_FAILURE(StopClientCleanly());
    const auto saved = Server().Profiles().Find(PlayerId());
    ASSERT_TRUE(saved);
    const size_t requestsBefore = GameRequests().size();
    const size_t fetchesBefore = Server().ResourceRequests().size();

    engine::Clock::Advance(std::chrono::hours(25));
    std::string printed;
    ASSERT_EQ(PlayInAChildProcess(kSecondStart, printed), 0) << printed;

    ExpectReleaseFetches(ResourceFetches(fetchesBefore), kReleaseChecked);
    const std::vector<std::string> game = GameRequests();
    ASSERT_GE(game.size(), requestsBefore + 4 + kPostLoginSet.size()) << printed;
    EXPECT_THAT(Slice(game, requestsBefore, 4),
                UnorderedElementsAreArray({"CGetConfig", "CGetConfig", "CLogin", "CGetProfile"}));
    EXPECT_THAT(Slice(game, requestsBefore + 4, kPostLoginSet.size()),
                UnorderedElementsAreArray(kPostLoginSet))
        << "the room list opens after the post-login load, no room loaded";
    const auto logins = Server().RequestsOf("CLogin");
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_FALSE(std::dynamic_pointer_cast<CLogin>(logins.back().message)->refresh_token().empty());
    const auto profileReads = Server().RequestsOf("CGetProfile");
    ASSERT_EQ(profileReads.size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<CGetProfile>(profileReads.back().message)->old_version(),
              saved->version())
        << "the save copy the first start left, read without a conflict";
    EXPECT_EQ(Server().RequestsOf("CCreateProfile").size(), 1u);
}

}  // namespace

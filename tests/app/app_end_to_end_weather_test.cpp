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
// The requests of the post-login load's base stage, which runs again as a whole when one of them fails.
const std::vector<std::string> kBaseStage{"CListItems", "CGetGuideRoom", "CGetBag",
                                          "CListRoom",  "CListMail",     "CGetNormalBundles"};
// What a start fetches of the release when its bundles are those of the package: the version file and
// the path map's checksum.
const std::set<std::string> kReleaseChecked{"Version.1.txt", "v1_0_0/pathfileother.txt"};

const std::string kNewerBundlePath = std::string(EmbeddedGameServer::kResourcePrefix) + "/" +
                                     localserver::ResourceRelease::kPlatform + "/v1_0_0/" +
                                     localserver::ResourceRelease::kNewerBundle;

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

class EndToEndWeatherTest : public RouteTest {
protected:
    // Every game request's reply held 200 ms of the wall clock the frames move, the first CListMail's
    // connection dropped, and the newer bundle missing (404) until it is put back.
    void BringTheWeather() {
        Host().DelayReplies(std::chrono::milliseconds(200), [] { return engine::Clock::UtcNow(); });
        localserver::ReplyScript drop;
        drop.dropConnection = true;
        drop.times = 1;
        Server().Script("CListMail", drop);
        Server().ScriptResource(kNewerBundlePath, 404);
    }

    // Start-up to the download error box; the bundle put back, Retry; then the login screen, the privacy
    // dialog agreed, play.
    void StartUpThroughOneRetry() {
        StartClient();
        ASSERT_TRUE(player_.WaitForWindow("UIMsgBox", 3000));
        Server().ClearResourceScript(kNewerBundlePath);
        ASSERT_TRUE(player_.Tap("UIMsgBox/BtnSure")) << "Retry";
        ASSERT_TRUE(player_.WaitForWindow("UILogin", 3000));
        ASSERT_TRUE(player_.AnswerPrivacy(true));
        EXPECT_EQ(player_.PrivacyShownCount(), 1);
        ASSERT_TRUE(player_.Tap("UILogin/BtnPlaygame"));
        ASSERT_TRUE(player_.WaitForWindow("UIInHomeBottom", 3000));
    }
};

TEST_F(EndToEndWeatherTest, DelaysADroppedMailListAndAMissingBundleLeaveTheRouteWhereItEnds) {
    BringTheWeather();
    ASSERT_NO_FATAL_FAILURE(StartUpThroughOneRetry());
    EXPECT_THAT(Server().ResourceRequests(), Contains(localserver::ResourceCall{"HEAD", kNewerBundlePath}));
    std::set<std::string> release = kReleaseChecked;
    release.insert(std::string("v1_0_0/") + localserver::ResourceRelease::kNewerBundle);
    ExpectReleaseFetches(ResourceFetches(), release);
    ASSERT_NO_FATAL_FAILURE(PlayTheRouteAfterTheStartUp());

    // The post-login load with its base stage's second attempt, which asks again what it has not kept.
    const std::vector<std::string> game = GameRequests();
    ASSERT_GE(game.size(), 5 + kPostLoginSet.size() + 2) << ::testing::PrintToString(game);
    EXPECT_THAT(Slice(game, 0, 5),
                ElementsAre("CGetConfig", "CGetConfig", "CLogin", "CGetProfile", "CCreateProfile"));
    const std::vector<std::string> load = Slice(game, 5, game.size() - 6);
    for (const std::string& type : kPostLoginSet) {
        const auto sent = std::ranges::count(load, type);
        const bool baseStage = std::ranges::find(kBaseStage, type) != kBaseStage.end();
        EXPECT_TRUE(sent == 1 || (baseStage && sent == 2)) << type << " sent " << sent << " times";
    }
    EXPECT_EQ(std::ranges::count(load, "CListMail"), 2) << "the dropped mail list asked again";
    for (const std::string& type : load)
        EXPECT_THAT(kPostLoginSet, Contains(type)) << "nothing else in the load";
    EXPECT_EQ(game.back(), "CCommitNewPlayerRoom");
    ExpectTheRoutesEnd();
}

}  // namespace

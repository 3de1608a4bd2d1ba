#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "home/home_api.pb.h"
#include "home/home_common.pb.h"
#include "platform/account.pb.h"
#include "platform/engine/Clock.h"
#include "platform/profile.pb.h"
#include "play_route_fixture.h"
#include "route_end_checks.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::UnorderedElementsAreArray;
using playroute::kPostLoginSet;

namespace {

// The requests of the post-login load's base stage, which runs again as a whole when one of them fails.
const std::vector<std::string> kBaseStage{"CListItems", "CGetGuideRoom", "CGetBag",
                                          "CListRoom",  "CListMail",     "CGetNormalBundles"};
// What a start fetches of the release when its bundles are those of the package: the version file and
// the path map's checksum.
const std::set<std::string> kReleaseChecked{"Version.1.txt", "v1_0_0/pathfileother.txt"};

// The requests by which the route changes the player's state, and those it sends, in its order.
const std::set<std::string> kStateChanges{"CCommitNewPlayerRoom", "CCommitRoom", "CBuyItem",   "CSaveRoom",
                                          "CLevelUpReward",       "CDailyReward", "CClaimMail", "CEmailReward",
                                          "CVote"};
const std::vector<std::string> kRoutesStateChanges{"CCommitNewPlayerRoom", "CLevelUpReward", "CBuyItem",
                                                   "CCommitRoom",          "CDailyReward",   "CClaimMail",
                                                   "CEmailReward",         "CSaveRoom",      "CBuyItem",
                                                   "CCommitRoom",          "CVote",          "CVote"};

const std::string kNewerBundlePath = std::string(EmbeddedGameServer::kResourcePrefix) + "/" +
                                     localserver::ResourceRelease::kPlatform + "/v1_0_0/" +
                                     localserver::ResourceRelease::kNewerBundle;

std::vector<std::string> Slice(const std::vector<std::string>& all, size_t from, size_t count) {
    return {all.begin() + static_cast<std::ptrdiff_t>(from),
            all.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

// The whole route after the start-up, from the first tutorial room to the vote batch's reward.
class RouteTest : public PlayRouteFixture {
protected:
    void PlayTheRouteAfterTheStartUp() {
        ASSERT_NO_FATAL_FAILURE(PlayTheTutorialRoomToTheRoomList());
        ASSERT_NO_FATAL_FAILURE(PlayTheSecondTutorialRoomToTheRoomList());
        ASSERT_NO_FATAL_FAILURE(ClaimTheLobbyPopups());
        ASSERT_NO_FATAL_FAILURE(ClaimTheWelcomeMailToTheRoomList());
        ASSERT_NO_FATAL_FAILURE(PlayTheLiveRoomThroughItsCommit());
        ASSERT_NO_FATAL_FAILURE(VoteOnTheBatch());
    }
};

class EndToEndSecondStartTest : public RouteTest {
protected:
    // The rooms whose nodes the client asked for, from the `from`-th such request on.
    std::vector<uint32_t> RoomsWhoseNodesWereAsked(size_t from) {
        const std::vector<localserver::RecordedCall> asked = Server().RequestsOf("CRoomNode");
        std::vector<uint32_t> rooms;
        for (size_t index = from; index < asked.size(); ++index) {
            const auto request = std::dynamic_pointer_cast<CRoomNode>(asked[index].message);
            rooms.push_back(request ? request->room_id() : 0);
        }
        return rooms;
    }

    // The second start as the player tool plays it: the login screen without the privacy dialog, play,
    // the room list, two seconds on it while its cells ask for what they lack.
    static constexpr const char* kSecondStart =
        "window UILogin @3000\nprivacy unseen\ntap UILogin/BtnPlaygame\nwindow UIChapterSelect @3000\n"
        "frames 120\nprivacy unseen\nstack\n";
};

// The next day: the first login's access token (24 h) has run out, so the client logs in again by its
// refresh token and reads its save copy, as the login road does for a start without a live token.
TEST_F(EndToEndSecondStartTest, TheNextDaysStartGoesFromPlayToTheRoomListWithoutPrivacyOrDownload) {
    ASSERT_NO_FATAL_FAILURE(StartUpAndPlay());
    ASSERT_NO_FATAL_FAILURE(PlayTheRouteAfterTheStartUp());
    ASSERT_NO_FATAL_FAILURE(StopClientCleanly());
    const auto saved = Server().Profiles().Find(routeend::RoutePlayer(Server()));
    ASSERT_TRUE(saved);
    const size_t requestsBefore = GameRequests().size();
    const size_t fetchesBefore = Server().ResourceRequests().size();
    const size_t nodesBefore = Server().RequestsOf("CRoomNode").size();

    engine::Clock::Advance(std::chrono::hours(25));
    std::string printed;
    ASSERT_EQ(PlayInAChildProcess(kSecondStart, printed), 0) << printed;
    EXPECT_THAT(printed, HasSubstr("UIChapterSelect on Normal (open)"));
    EXPECT_THAT(printed, Not(HasSubstr("UIInHomeBottom"))) << "the lobby directly, no room entered";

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
    // The load asks for the tutorial room's nodes, and each live cell for its room's while the game does
    // not hold them: no room twice.
    const std::vector<uint32_t> rooms = RoomsWhoseNodesWereAsked(nodesBefore);
    EXPECT_FALSE(rooms.empty());
    EXPECT_EQ(std::set<uint32_t>(rooms.begin(), rooms.end()).size(), rooms.size()) << ::testing::PrintToString(rooms);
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
        ASSERT_NO_FATAL_FAILURE(AgreeAndPlay());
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
    const auto commit = std::ranges::find(game, "CCommitNewPlayerRoom");
    ASSERT_NE(commit, game.end());
    const std::vector<std::string> load = Slice(game, 5, static_cast<size_t>(commit - game.begin()) - 5);
    for (const std::string& type : kPostLoginSet) {
        const auto sent = std::ranges::count(load, type);
        const bool baseStage = std::ranges::find(kBaseStage, type) != kBaseStage.end();
        EXPECT_TRUE(sent == 1 || (baseStage && sent == 2)) << type << " sent " << sent << " times";
    }
    EXPECT_EQ(std::ranges::count(load, "CListMail"), 2) << "the dropped mail list asked again";
    for (const std::string& type : load)
        EXPECT_THAT(kPostLoginSet, Contains(type)) << "nothing else in the load";
    // After the load the weather repeats and loses nothing of what the route does.
    std::vector<std::string> changes;
    std::ranges::copy_if(commit, game.end(), std::back_inserter(changes),
                         [](const std::string& type) { return kStateChanges.contains(type); });
    EXPECT_EQ(changes, kRoutesStateChanges);
    ExpectTheRoutesEnd();
}

}  // namespace

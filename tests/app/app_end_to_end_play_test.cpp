/*
 * Plays one new player's whole route in a single test, from start-up to the vote batch, and after
 * the legs checks both the requests the server recorded and the windows the client shows. The
 * fixture's helpers play the legs; the two helpers here check the second tutorial room and the
 * lobby's claims from the same request log. The test notes the log's length before a leg and hands
 * it to the check as the place to start from. Each leg begins on the screen the one before it
 * left, so their order is fixed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/RoomManager.h"
#include "MailService.h"
#include "home/home_api.pb.h"
#include "platform/engine/SceneObject.h"
#include "play_route_fixture.h"
#include "social/mail.pb.h"

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;
using playroute::kPostLoginSet;
using ::testing::Contains;
using TopBar = testsupport::ScriptedPlayer::TopBar;

namespace {

class EndToEndPlayTest : public PlayRouteFixture {
protected:
    // The shop's rug bought for room 102, then the room committed with it and the player's tutorial lamp.
    void ExpectTheSecondTutorialRoomBoughtAndCommitted() {
        // Keeping just these two types lets other requests fall between them, while their order
        // and number still count: a commit before the buy, or a second buy, fails. The log is read
        // from its start, so this must run before the live room, which sends a buy and a commit of
        // its own.
        std::vector<std::string> sales;
        for (const std::string& type : GameRequests()) {
            if (type == "CBuyItem" || type == "CCommitRoom") sales.push_back(type);
        }
        EXPECT_THAT(sales, ElementsAre("CBuyItem", "CCommitRoom"));
        const auto buys = Server().RequestsOf("CBuyItem");
        // The size is asserted before front(), which is undefined on an empty vector.
        ASSERT_EQ(buys.size(), 1u);
        EXPECT_EQ(std::dynamic_pointer_cast<CBuyItem>(buys.front().message)->item_id(), 40001u);
        const auto commits = Server().RequestsOf("CCommitRoom");
        ASSERT_EQ(commits.size(), 1u);
        const auto commit = std::dynamic_pointer_cast<CCommitRoom>(commits.front().message);
        ASSERT_TRUE(commit);
        EXPECT_EQ(commit->room_data().room_id(), 102u);
        // Reduces the commit to (node, item) pairs and compares them without order: node 20101
        // must hold 40001, the item just bought, and node 20102 must hold 30001.
        std::vector<std::pair<uint32_t, uint32_t>> placed;
        for (const auto& item : commit->room_data().room_items()) {
            placed.emplace_back(item.node_id(), item.item_id());
            EXPECT_FALSE(item.is_free());
        }
        EXPECT_THAT(placed, UnorderedElementsAreArray({std::pair{20101u, 40001u}, std::pair{20102u, 30001u}}));
    }

    // The level-up award that went out with the first tutorial commit's bag; since room 102's commit, the
    // daily award's and the welcome mail's claims in order, the other requests being the room list's and the
    // profile's reads.
    void ExpectTheLobbyClaims(size_t sinceRequest) {
        // The claims are compared as a whole list, so their order and number are fixed; the reads
        // may come in any order and any number of times.
        const std::vector<std::string> claimTypes{"CGetDailyBonus", "CDailyReward", "CClaimMail", "CEmailReward"};
        const std::vector<std::string> reads{"CListRoom", "CListMail", "CGetResActivities", "CListCommittedFinishedRecord"};
        const std::vector<std::string> game = GameRequests();
        std::vector<std::string> claims;
        for (size_t index = 0; index < game.size(); ++index) {
            const bool claim = std::find(claimTypes.begin(), claimTypes.end(), game[index]) != claimTypes.end();
            // Claims are gathered from the whole log, not just from sinceRequest on, so one
            // already sent in an earlier leg would show as an extra entry.
            if (claim) claims.push_back(game[index]);
            if (game[index] == "CLevelUpReward") {
                EXPECT_LT(index, sinceRequest) << "the level-up award";
            }
            // From sinceRequest on, a request that is no claim must be one of the reads, so a
            // stray purchase or commit fails with its index.
            if (!claim && index >= sinceRequest) {
                EXPECT_THAT(reads, Contains(game[index])) << "request " << index;
            }
        }
        EXPECT_EQ(claims, claimTypes);
        const auto levelUps = Server().RequestsOf("CLevelUpReward");
        ASSERT_EQ(levelUps.size(), 1u);
        EXPECT_EQ(std::dynamic_pointer_cast<CLevelUpReward>(levelUps.front().message)->level(), 2u);
        const auto mailClaims = Server().RequestsOf("CClaimMail");
        const auto mailRewards = Server().RequestsOf("CEmailReward");
        ASSERT_EQ(mailClaims.size(), 1u);
        ASSERT_EQ(mailRewards.size(), 1u);
        EXPECT_EQ(std::dynamic_pointer_cast<CClaimMail>(mailClaims.front().message)->mail_id(),
                  localserver::MailService::kWelcomeMailId);
        EXPECT_EQ(std::dynamic_pointer_cast<CEmailReward>(mailRewards.front().message)->mail_id(),
                  localserver::MailService::kWelcomeMailId);
    }
};

// An ASSERT inside a helper returns from that helper alone. ASSERT_NO_FATAL_FAILURE around each
// leg ends the test there, instead of playing on from a screen that was not reached.
TEST_F(EndToEndPlayTest, ANewPlayerPlaysTheTutorialTheLobbysClaimsALiveRoomAndAVoteBatch) {
    ASSERT_NO_FATAL_FAILURE(StartUpAndPlay());
    ExpectReleaseFetches(ResourceFetches(),
                         {"Version.1.txt", "v1_0_0/ui/login.ab", "v1_0_0/pathfileother.txt"});
    ASSERT_NO_FATAL_FAILURE(PlayTheTutorialRoomToTheRoomList());

    const std::vector<std::string> game = GameRequests();
    // The log so far splits into five login requests, the post-login set and the tutorial commit.
    // The length is checked first because the slices below step begin() forward by 5 and by the
    // set's size, which must not pass the end.
    ASSERT_GE(game.size(), 5 + kPostLoginSet.size());
    EXPECT_THAT(std::vector<std::string>(game.begin(), game.begin() + 5),
                ElementsAre("CGetConfig", "CGetConfig", "CLogin", "CGetProfile", "CCreateProfile"));
    EXPECT_THAT(std::vector<std::string>(game.begin() + 5, game.begin() + 5 + kPostLoginSet.size()),
                UnorderedElementsAreArray(kPostLoginSet));
    // This slice runs to the end of the log, so a single commit is all that may follow the load.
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
    ASSERT_TRUE(guided) << player_.Report();
    EXPECT_THAT(testsupport::ScriptedPlayer::PathOf(guided), ::testing::EndsWith("/UIChapterSelect(Clone)/GuideObj"));
    ExpectTheRoomListAfterAStep({{"UIGuide", UIWindowLayer::Guide, true}});

    ASSERT_NO_FATAL_FAILURE(PlayTheSecondTutorialRoomToTheRoomList());
    ExpectTheSecondTutorialRoomBoughtAndCommitted();
    // The commit result opened the running piggy bank's window.
    ExpectTheRoomListAfterAStep({{playroute::kPiggyBankReward, UIWindowLayer::Tips, true}});
    // Taken after room 102's commit and before the first claim: the level-up award must lie below
    // this index, the claims' leg from it on.
    const size_t afterTheSecondCommit = GameRequests().size();

    ASSERT_NO_FATAL_FAILURE(ClaimTheLobbyPopups());
    // Read after the popups' claims and before the mail's, so the change checked below is the
    // mail's cash alone, with energy and gems as they were.
    const std::optional<TopBar> beforeTheMail = testsupport::ScriptedPlayer::TopBarNumbers();
    ASSERT_TRUE(beforeTheMail);
    ASSERT_NO_FATAL_FAILURE(ClaimTheWelcomeMailToTheRoomList());
    ExpectTheRoomListAfterAStep();
    ExpectTheLobbyClaims(afterTheSecondCommit);
    EXPECT_EQ(testsupport::ScriptedPlayer::TopBarNumbers(),
              (TopBar{beforeTheMail->energy, beforeTheMail->cash + localserver::MailService::kWelcomeMailCash,
                      beforeTheMail->gems}));

    const size_t liveRoomStart = GameRequests().size();
    ASSERT_NO_FATAL_FAILURE(PlayTheLiveRoomThroughItsCommit());
    ExpectTheLiveRoomCommitted(liveRoomStart);
    ExpectTheRoomListAfterAStep();

    const size_t votingStart = GameRequests().size();
    ASSERT_NO_FATAL_FAILURE(VoteOnTheBatch());
    ExpectTheBatchVoted(votingStart);
    ExpectTheVotingTabAfterTheBatch();
    ExpectTheRoutesEnd();
}

}  // namespace

/*
 * Drives the vote commands of ServerCMD and checks what their recalls, the CMDDelegate listeners
 * and the player's balances get from the replies. A test may script a reply under the request's
 * message name, then sends a command, waits with Until for the recall and compares the answers
 * with the requests that Received lists. The fixture listens for CGetVoteRecord during its whole
 * life, so `heard` counts the replies handed to listeners apart from the recall's own answers. The
 * recalls write into locals by reference, so a test has to wait for them before those locals go
 * out of scope.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "VoteService.h"
#include "game/commands/CMDDelegate.h"
#include "game/commands/ServerCMD.h"

namespace {

using Pairs = ServerCMD::SolutionPairsPtr;

std::shared_ptr<const Room> VoteRoom(uint32_t roomId = 102) {
    auto room = std::make_shared<Room>();
    room->set_room_id(roomId);
    return room;
}

// A vote-record reply whose pairs hold these record ids.
std::shared_ptr<SGetVoteRecord> PairsReply(const std::vector<std::vector<std::string>>& pairs) {
    auto reply = std::make_shared<SGetVoteRecord>();
    for (const auto& ids : pairs) {
        SGetVoteRecord::RecordPair& pair = *reply->add_room_records();
        for (const std::string& id : ids) pair.add_records()->set_record_id(id);
    }
    return reply;
}

class VoteCommandsTest : public GameTest {
protected:
    VoteCommandsTest() {
        token = CMDDelegate::Instance().Register<CGetVoteRecord>(
            [this](const std::any& data, const CMDDelegate::Args&) { heard.push_back(data); });
    }
    // The listener captures `this`. It has to be taken out here, or a later reply could push into
    // a `heard` that no longer exists.
    ~VoteCommandsTest() override { CMDDelegate::Instance().UnRegister<CGetVoteRecord>(token); }

    // The answers of one vote-record request, once the recall has been called.
    std::vector<std::any> VoteRecordOf(std::shared_ptr<const Room> room) {
        // If the wait runs out, the failure is recorded and an empty list is returned, which is
        // why callers use at(0) or check the size before they index.
        std::vector<std::any> answers;
        ServerCMD::GetVoteRecord(std::move(room), [&](const std::any& data) { answers.push_back(data); });
        EXPECT_TRUE(Until([&] { return !answers.empty(); }));
        return answers;
    }
    // The ids of each pair's two slots ("" for an empty one) and their places.
    static std::vector<std::vector<std::string>> Shapes(const Pairs& pairs) {
        std::vector<std::vector<std::string>> shapes;
        for (const ServerCMD::SolutionPair& pair : *pairs) {
            std::vector<std::string>& slots = shapes.emplace_back();
            for (size_t slot = 0; slot < pair.size(); ++slot) {
                // An empty slot has no record to ask for its place, so only filled slots are
                // compared with their index.
                if (pair[slot]) {
                    EXPECT_EQ(pair[slot]->RecordPlaceId(), static_cast<int32_t>(slot));
                }
                slots.push_back(pair[slot] ? pair[slot]->RecordId() : "");
            }
        }
        return shapes;
    }

    engine::EventToken token;
    std::vector<std::any> heard;
};

}  // namespace

TEST_F(VoteCommandsTest, PairsKeepTheServerOrderInTwoSlotsEach) {
    Server().Script("CGetVoteRecord", {.reply = PairsReply({{"a", "b"}, {"c", "d"}, {"e", "f"}})});
    std::vector<std::any> answers = VoteRecordOf(VoteRoom());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(Shapes(std::any_cast<Pairs>(answers[0])),
              (std::vector<std::vector<std::string>>{{"a", "b"}, {"c", "d"}, {"e", "f"}}));

    Server().Script("CGetVoteRecord", {.reply = PairsReply({{"single"}, {"x", "y", "z"}})});
    answers = VoteRecordOf(VoteRoom());
    EXPECT_EQ(Shapes(std::any_cast<Pairs>(answers.at(0))),
              (std::vector<std::vector<std::string>>{{"single", ""}, {"x", "y"}}))
        << "a single design leaves slot 1 empty; a third design is left out";
    // Two requests, two replies: a reply goes to the listeners as well as to the recall.
    EXPECT_EQ(heard.size(), 2u);
    ASSERT_EQ(Received<CGetVoteRecord>().size(), 2u);
    EXPECT_EQ(Received<CGetVoteRecord>()[0].room_id(), 102u);
    EXPECT_FALSE(Received<CGetVoteRecord>()[0].one());
}

// Two cases in one: a request of another kind sent in between leaves the vote-record reply usable,
// while a second vote-record request makes the reply to the first one stale.
TEST_F(VoteCommandsTest, AReplyIsUsedAfterOtherTrackedRequestsButNotAfterANewerVoteRecordRequest) {
    std::vector<std::any> first;
    ServerCMD::GetVoteRecord(VoteRoom(), [&](const std::any& data) { first.push_back(data); });
    // Sent without waiting for the vote-record answer, so that both requests are under way
    // together.
    ServerCMD::GetListLiveRoom(nullptr);
    ASSERT_TRUE(Until([&] { return !first.empty(); }));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(std::any_cast<Pairs>(first[0])->size(), static_cast<size_t>(localserver::VoteService::kPairs))
        << "the server's pairs";

    std::vector<std::any> stale;
    std::vector<std::any> newer;
    ServerCMD::GetVoteRecord(VoteRoom(), [&](const std::any& data) { stale.push_back(data); });
    ServerCMD::GetVoteRecord(VoteRoom(), [&](const std::any& data) { newer.push_back(data); });
    ASSERT_TRUE(Until([&] { return !newer.empty() && !stale.empty(); }));
    // The wait above ends with the first call of each recall. These extra frames give a wrong
    // second call time to show before the count is checked.
    Frames(3);
    ASSERT_EQ(stale.size(), 1u) << "answered once";
    // The recall of an overtaken request is still called, with an empty any, so its caller is not
    // left waiting.
    EXPECT_FALSE(stale[0].has_value());
    EXPECT_TRUE(std::any_cast<Pairs>(newer.at(0)));
    EXPECT_EQ(heard.size(), 2u) << "the listeners hear the first and the newest reply";
}

TEST_F(VoteCommandsTest, FailuresAndAMissingRoomHandOnNothing) {
    // Without a room the recall is still called, with an empty any; at(0) would throw if there
    // were no answer.
    EXPECT_FALSE(VoteRecordOf(nullptr).at(0).has_value());
    EXPECT_TRUE(Received<CGetVoteRecord>().empty()) << "nothing is sent without a room";
    EXPECT_TRUE(heard.empty());

    Server().Script("CGetVoteRecord", {.errnoCode = 32});
    EXPECT_FALSE(VoteRecordOf(VoteRoom()).at(0).has_value());
    // Unlike the missing room, a failed request does reach the listeners: `heard` goes from 0 to 1
    // although the recall got nothing.
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(VoteCommandsTest, TheVoteRoomCarriesTheRoomAndItsVoteCount) {
    auto reply = std::make_shared<SGetVoteRoom>();
    reply->mutable_room()->set_room_id(103);
    reply->set_vote_count(7);
    Server().Script("CGetVoteRoom", {.reply = reply});
    std::vector<std::any> answers;
    ServerCMD::GetVoteRoom([&](const std::any& data) { answers.push_back(data); });
    ASSERT_TRUE(Until([&] { return !answers.empty(); }));
    const auto voteRoom = std::any_cast<std::shared_ptr<VoteRoomData>>(answers[0]);
    EXPECT_EQ(voteRoom->VoteCount, 7);
    EXPECT_EQ(voteRoom->VoteRoom->room_id(), 103u);
    EXPECT_EQ(Received<CGetVoteRoom>().at(0).version(), 1u);
    // _nowIMsg keeps the latest request as a general message, so its descriptor is compared to
    // tell its type.
    EXPECT_EQ(ServerCMD::_nowIMsg->GetDescriptor(), CGetVoteRoom::descriptor());

    // This reply carries no error code. Only the unset room makes the answer empty.
    Server().Script("CGetVoteRoom", {.reply = std::make_shared<SGetVoteRoom>()});
    answers.clear();
    ServerCMD::GetVoteRoom([&](const std::any& data) { answers.push_back(data); });
    ASSERT_TRUE(Until([&] { return !answers.empty(); }));
    EXPECT_FALSE(answers[0].has_value()) << "a reply without a room hands on nothing";
}

TEST_F(VoteCommandsTest, AVoteAppliesTheBagAndAFailedOneChangesNothing) {
    // The starting cash is read from the server's bag, so the later checks show that the client's
    // own balance has taken in the reward.
    const int64_t cash = Server().Bags().BagOf(player).cash();
    std::vector<bool> answers;
    ServerCMD::Vote("vote-102-0", "vote-102-1", 102, [&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(Until([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(game.User().Cash(), cash + localserver::VoteService::kVoteCash);
    EXPECT_EQ(Server().Votes().VoteCount(player), 1);

    ServerCMD::Vote("vote-102-0", "vote-102-2", 102, [&](bool ok) { answers.push_back(ok); });
    // The same refused vote without a recall. It leaves no entry in `answers`, so the wait below
    // counts the requests as well: one accepted and two refused make 3.
    ServerCMD::Vote("vote-102-0", "vote-102-2", 102);
    ASSERT_TRUE(Until([&] { return answers.size() == 2 && Received<CVote>().size() == 3; }));
    // Gives the reply to the vote without a recall time to be applied, so that a wrong credit
    // would show in the cash below.
    Frames(3);
    EXPECT_EQ(answers, (std::vector<bool>{true, false})) << "designs of two pairs are refused";
    EXPECT_EQ(game.User().Cash(), cash + localserver::VoteService::kVoteCash);
    const CVote sent = Received<CVote>()[0];
    EXPECT_EQ(sent.record_id(), "vote-102-0");
    EXPECT_EQ(sent.unselected_record_id(), "vote-102-1");
    EXPECT_EQ(sent.room_id(), 102u);

    // A reply without a bag applies nothing: the balances stay.
    Server().Script("CVote", {.reply = std::make_shared<SVote>()});
    ServerCMD::Vote("vote-102-2", "vote-102-3", 102, [&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(Until([&] { return answers.size() == 3; }));
    // The recall reports that the request succeeded, not that a balance moved, so a reply without
    // a bag still answers true.
    EXPECT_TRUE(answers.back());
    EXPECT_EQ(game.User().Cash(), cash + localserver::VoteService::kVoteCash);
}

TEST_F(VoteCommandsTest, TheTutorialVoteRewardIsCreditedOnce) {
    const int64_t gems = Server().Bags().BagOf(player).gem();
    ServerCMD::GetFakeVoteReward();
    ASSERT_TRUE(
        Until([&] { return game.User().Gem() == gems + localserver::VoteService::kGuideRatingGems; }));
    ServerCMD::GetFakeVoteReward();
    // The second request changes no balance, so its arrival at the server is what can be waited
    // for. The frames after it let its reply come in before the gems are compared again.
    ASSERT_TRUE(Until([&] { return Received<CGuideRatingReward>().size() == 2; }));
    Frames(3);
    EXPECT_EQ(game.User().Gem(), gems + localserver::VoteService::kGuideRatingGems);
}

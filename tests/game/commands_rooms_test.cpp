/*
 * Tests the room commands: committing a design, the tutorial's commit, saving a room and reading
 * it back. The fixture loads the catalogue and puts live room 7 with three nodes on the local
 * server. Commit tests then set the player's bag on both sides, because a commit reports the
 * difference between the bag the client holds and the one in the reply. A recording callback takes
 * a snapshot of the balances and the live list at the moment it runs, so a test can tell what was
 * applied before the callback and what after.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "GameTestSupport.h"
#include "assets/deco/PathManager.h"
#include "assets/pictures/BackStageDownLoadManager.h"
#include "game/cache/CachedDataRoomList.h"
#include "game/commands/ServerCMD.h"
#include "game/player/CachedItemData.h"
#include "game/room/DecoratingRoomManager.h"

namespace {

using ItemData = RoomManager::ItemData;

class RoomCommandsTest : public GameTest {
protected:
    // Room 7 is added on the server only; the client learns of it through LoadLiveList. The
    // catalogue is loaded here so that the commits below work with known goods.
    RoomCommandsTest() {
        bool loaded = false;
        ServerCMD::GetAllItemData([&](bool ok) { loaded = ok; });
        EXPECT_TRUE(Until([&] { return loaded; }));
        Room room;
        room.set_room_id(7);
        std::vector<RoomNode> nodes;
        for (const uint32_t id : {1u, 2u, 3u}) {
            nodes.emplace_back();
            nodes.back().set_node_id(id);
            nodes.back().set_room_id(7);
        }
        Server().Rooms().AddLiveRoom(player, room, nodes);
        Server().Bags().OfferByAdvert(20001);  // its placements through an advert are free
    }

    // Sets the bag on the server and then fetches it, so that client and server agree before a
    // commit. Experience is left at 0, which lets a test read the experience earned by a design
    // straight from the new total.
    void PlayerState(std::vector<std::pair<std::string, uint32_t>> items, uint32_t gem, uint32_t cash = 500) {
        Bag bag;
        bag.set_gem(gem);
        bag.set_cash(cash);
        bag.set_energy(30);
        for (const auto& [key, count] : items) (*bag.mutable_items())[key] = count;
        Server().Bags().SetBag(player, bag);
        bool answered = false;
        ServerCMD::GetBagAll([&](const std::any&) { answered = true; });
        EXPECT_TRUE(Until([&] { return answered; }));
    }
    // Each call adds one CListRoom request, which the tests that count those requests have to
    // allow for.
    void LoadLiveList() {
        bool answered = false;
        ServerCMD::GetListLiveRoom([&](const std::any&) { answered = true; });
        EXPECT_TRUE(Until([&] { return answered; }));
    }
    // One node of a design and the item put on it. isFromAds marks an item offered through an
    // advert, which the commit request sends as free.
    struct Placement {
        int32_t nodeId;
        int32_t itemTId;
        bool isFromAds;
    };
    // Turns the short placement lists of the tests into the map that the commit and save commands
    // take, keyed by node id.
    static RoomManager::ItemDataMap Placed(std::vector<Placement> placements) {
        RoomManager::ItemDataMap map;
        for (const Placement& placement : placements) {
            auto record = std::make_shared<ItemData>(placement.nodeId, nullptr, false, placement.itemTId);
            record->isFromAds = placement.isFromAds;
            map.TryAdd(placement.nodeId, record);
        }
        return map;
    }
    // A scripted commit reply whose bag holds `items` and `gem`, the other balances as PlayerState left them.
    template <class Reply>
    void ScriptCommitBag(const std::string& requestType, std::vector<std::pair<std::string, uint32_t>> items,
                         uint32_t gem) {
        auto reply = std::make_shared<Reply>();
        reply->mutable_room_record()->set_room_id(7);
        Bag& bag = *reply->mutable_bag();
        bag.set_gem(gem);
        bag.set_cash(500);
        bag.set_energy(30);
        for (const auto& [key, count] : items) (*bag.mutable_items())[key] = count;
        // With a scripted reply the new balances are the test's own numbers and not the result of
        // the server's handling of the commit, so the expected differences can be worked out by
        // hand.
        Server().Script(requestType, {.reply = reply});
    }

    // What a commit callback saw when it ran. calls counts how often it ran; the gem, experience
    // and live list fields are copies taken at that moment and do not follow later changes.
    struct CommitOutcome {
        int calls = 0;
        bool success = false;
        std::shared_ptr<SCommitRoom> reply;
        int64_t gemAtCallback = 0;
        uint64_t expAtCallback = 0;
        bool liveHoldsRoom7 = false;
    };
    // The callback holds a reference to outcome, so the variable must live until the commit has
    // answered.
    ServerCMD::CommitCallback Recording(CommitOutcome& outcome) {
        return [this, &outcome](bool success, const std::shared_ptr<SCommitRoom>& reply) {
            ++outcome.calls;
            outcome.success = success;
            outcome.reply = reply;
            outcome.gemAtCallback = game.User().Gem();
            outcome.expAtCallback = game.User().Exp();
            // The list can be null when no live list has been loaded, in which case liveHoldsRoom7
            // is false. A test that wants to see the room removed must therefore load the list
            // first.
            const auto& live = CachedDataRoomList::Instance().GetLiveRoomDataList();
            outcome.liveHoldsRoom7 = live && std::any_of(live->begin(), live->end(), [](const auto& room) {
                                         return room->room_id() == 7;
                                     });
        };
    }

    // Writes each report as reason, item, amount, current, room id and data1, separated by spaces.
    // Going from 3 to 1 of a decor item in room 7 gives "ITEM_CHANGE_REASON_USE_DECOR ITEM_DECOR
    // -2 3 7 "; the space at the end stays because data1 is empty.
    std::vector<std::string> ChangeRows() {
        std::vector<std::string> rows;
        for (const auto& change : ReceivedItemChanges()) {
            rows.push_back(BiEventHome::ItemChangeReason_Name(change.reason()) + " " +
                           BiEventHome::Item_Name(change.item()) + " " + std::to_string(change.amount()) +
                           " " + std::to_string(change.current()) + " " + std::to_string(change.room_id()) +
                           " " + change.data1());
        }
        return rows;
    }
};

}  // namespace

TEST_F(RoomCommandsTest, ACommitSendsTheRowsInMapOrderReportsAdvertItemsOnceAndAsksForTheLiveList) {
    PlayerState({{"10001", 1}}, 10);
    // Puts room 7 into the client's live list, so that its absence in the callback shows that the
    // commit removed it. This is also the first of the two list requests awaited below.
    LoadLiveList();
    CommitOutcome outcome;
    ServerCMD::CommitRoom(7, "", 0, Placed({{1, 10001, false}, {2, 20001, true}, {3, 20001, true}}),
                          Recording(outcome));
    // The second list request is sent in the wake of the commit, so waiting for it covers the
    // commit's callback as well.
    ASSERT_TRUE(Until([&] { return Received<CListRoom>().size() == 2; }));

    const CCommitRoom sent = Received<CCommitRoom>().at(0);
    ASSERT_EQ(sent.room_data().room_items_size(), 3);
    EXPECT_EQ(sent.room_data().room_items(0).item_id(), 10001u);
    EXPECT_FALSE(sent.room_data().room_items(0).is_free());
    // Row 2 is node 3, which holds the advert item 20001; row 0 holds an item the player owns and
    // is not free.
    EXPECT_TRUE(sent.room_data().room_items(2).is_free());
    EXPECT_EQ(sent.version(), 1u) << "the asset settings' version code";
    EXPECT_EQ(Received<CListRoom>()[1].version(), 2u);

    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.success);
    EXPECT_FALSE(outcome.liveHoldsRoom7);
    // The player started with no experience, so the total is that of one 10001 and two 20001.
    EXPECT_EQ(outcome.expAtCallback, localserver::GameFixture::ItemExp(10001) + 2 * localserver::GameFixture::ItemExp(20001))
        << "the new bag with the design's experience, applied before the callback";
    EXPECT_EQ(Server().Rooms().VotingRooms(player).at(0).room_id(), 7u);
    ASSERT_EQ(Server().Rooms().Designs(player).size(), 1u);

    ASSERT_TRUE(Until([&] { return !ReceivedItemChanges().empty(); }));
    int adDecor = 0;
    // Item 20001 was placed on two nodes through an advert, yet only one "ad_decor" change may be
    // reported for it.
    for (const auto& change : ReceivedItemChanges()) adDecor += change.data1() == "ad_decor" ? 1 : 0;
    EXPECT_EQ(adDecor, 1);
}

// The models of the live rooms are queued for prefetch once the live list that follows a commit has
// answered: with that list when it came, with the cached one when it failed.
TEST_F(RoomCommandsTest, TheLiveRoomModelsAreQueuedAfterTheListThatFollowsACommit) {
    // Lists the queued model downloads by relative path, leaving out tasks that are not flagged
    // with NeedDownFromPoint.
    const auto queuedModels = [] {
        std::vector<std::string> models;
        for (const auto& task : BackStageDownLoadManager::Instance().Queue()) {
            if (task.NeedDownFromPoint) models.push_back(PathManager::GetRelativePathByFullUrl(task.FullUrl));
        }
        return models;
    };
    // Returns as soon as the commit's callback has run, which is before the live list that follows
    // has answered. The checks on the queue depend on that gap.
    const auto commit = [this] {
        CommitOutcome outcome;
        ServerCMD::CommitRoom(7, "", 0, Placed({{1, 10001, false}}), Recording(outcome));
        EXPECT_TRUE(Until([&] { return outcome.calls == 1; }));
        return outcome.success;
    };
    // Two of item 10001, one for each of the two commits in this test.
    PlayerState({{"10001", 2}}, 10);
    LoadLiveList();
    // Room 9 is added after the client has loaded its list, so the client can know its model only
    // from the list that follows the commit.
    Room fresh;
    fresh.set_room_id(9);
    fresh.set_resource_full_url("models/room_9.ab");
    Server().Rooms().AddLiveRoom(player, fresh);
    // Empties the queue of anything the earlier steps put there, so that what is found later comes
    // from this commit.
    BackStageDownLoadManager::Instance().Reset();

    ASSERT_TRUE(commit());
    EXPECT_TRUE(queuedModels().empty()) << "nothing before the list has answered";
    ASSERT_TRUE(Until([&] { return !queuedModels().empty(); }));
    EXPECT_EQ(queuedModels().back(), "models/room_9.ab") << "the rooms of the new list";

    // The first commit took room 7 off the live rooms, so it is made live again for the second
    // one.
    Room again;
    again.set_room_id(7);
    Server().Rooms().AddLiveRoom(player, again);
    // The list now fails, while the cached one still holds room 9 from the first commit.
    Server().Script("CListRoom", {.errnoCode = 32});
    BackStageDownLoadManager::Instance().Reset();
    const size_t lists = Received<CListRoom>().size();
    ASSERT_TRUE(commit());
    // Waits for the new list request as well as the queue, so that the models are known to follow
    // this commit's list.
    ASSERT_TRUE(Until([&] { return Received<CListRoom>().size() == lists + 1 && !queuedModels().empty(); }));
    EXPECT_EQ(queuedModels().back(), "models/room_9.ab") << "the cached list, which the failed list left";
    // The download manager is a single shared instance, so its queue is emptied before the next
    // test.
    BackStageDownLoadManager::Instance().Reset();
}

TEST_F(RoomCommandsTest, TheBagDifferenceReportsChangedItemsThenCurrenciesInGemCashEnergyOrder) {
    PlayerState({{"10001", 3}, {"20001", 2}, {"555", 4}}, 100);
    // Of all the differences between the two bags only two are reported: 10001 drops from 3 to 1,
    // giving -2, and gems rise from 100 to 150, giving 50. Items 20001 and 555, absent from the
    // reply, and 777, new in it, yield no row, nor does 30001 with its count of 0. The other
    // number in each row is the old amount, 3 and 100.
    ScriptCommitBag<SCommitRoom>("CCommitRoom", {{"10001", 1}, {"30001", 0}, {"777", 9}}, 150);
    CommitOutcome outcome;
    ServerCMD::CommitRoom(7, "", 0, Placed({{1, 10001, false}}), Recording(outcome));
    ASSERT_TRUE(Until([&] { return ReceivedItemChanges().size() >= 2; }));
    // Lets the game run on, so that an unexpected further report would have arrived before the
    // exact comparison.
    Play(10);
    EXPECT_EQ(ChangeRows(),
              (std::vector<std::string>{"ITEM_CHANGE_REASON_USE_DECOR ITEM_DECOR -2 3 7 ",
                                        "ITEM_CHANGE_REASON_SUBMIT_DESIGN ITEM_GEM 50 100 7 "}));
    EXPECT_EQ(outcome.gemAtCallback, 150);
}

TEST_F(RoomCommandsTest, TheTutorialCommitReportsTwiceAndCallsBackBeforeTheBag) {
    PlayerState({{"10001", 3}}, 100);
    ScriptCommitBag<SCommitNewPlayerRoom>("CCommitNewPlayerRoom", {{"10001", 1}}, 150);
    CommitOutcome outcome;
    ServerCMD::CommitGuideRoom(101, Placed({{1, 10001, false}}), Recording(outcome));
    // Two differences, each reported under a tutorial reason and again under the normal one, make
    // four rows.
    ASSERT_TRUE(Until([&] { return ReceivedItemChanges().size() >= 4; }));
    EXPECT_EQ(ChangeRows(),
              (std::vector<std::string>{"ITEM_CHANGE_REASON_TUTORIAL ITEM_DECOR -2 3 101 ",
                                        "ITEM_CHANGE_REASON_USE_DECOR ITEM_DECOR -2 3 101 ",
                                        "ITEM_CHANGE_REASON_TUTORIAL ITEM_GEM 50 100 101 ",
                                        "ITEM_CHANGE_REASON_SUBMIT_DESIGN ITEM_GEM 50 100 101 "}));
    EXPECT_TRUE(outcome.success);
    // The reverse of CommitRoom, whose callback already sees the new gems: here it runs with 100,
    // and the 150 is applied afterwards.
    EXPECT_EQ(outcome.gemAtCallback, 100) << "the old balances";
    EXPECT_EQ(game.User().Gem(), 150);
    // Unlike a normal commit, this one is not followed by a request for the live list.
    EXPECT_EQ(Received<CListRoom>().size(), 0u);
}

TEST_F(RoomCommandsTest, ABagEqualToThePlayerStateReportsNothingAndAFailedCommitChangesNothing) {
    PlayerState({{"10001", 3}}, 100);
    // The scripted bag equals the player's in items and in every balance, so the difference is
    // empty.
    ScriptCommitBag<SCommitRoom>("CCommitRoom", {{"10001", 3}}, 100);
    CommitOutcome equal;
    ServerCMD::CommitRoom(7, "", 0, Placed({{1, 10001, false}}), Recording(equal));
    ASSERT_TRUE(Until([&] { return equal.calls == 1; }));
    Play(10);
    EXPECT_TRUE(ChangeRows().empty());

    Server().ClearScript("CCommitRoom");
    Server().Script("CCommitRoom", {.errnoCode = 32});
    // The first commit got a scripted reply, so room 7 is still live on the server and this load
    // brings it back to the client. Only then does liveHoldsRoom7 show that a failed commit leaves
    // the list alone.
    LoadLiveList();
    // Counted after the load, so that a further request could only come from the failed commit.
    const size_t liveRequests = Received<CListRoom>().size();
    CommitOutcome failed;
    ServerCMD::CommitRoom(7, "", 0, Placed({{1, 10001, false}}), Recording(failed));
    ASSERT_TRUE(Until([&] { return failed.calls == 1; }));
    Play(2);
    EXPECT_FALSE(failed.success);
    EXPECT_EQ(failed.reply, nullptr);
    EXPECT_TRUE(failed.liveHoldsRoom7);
    EXPECT_EQ(game.User().Gem(), 100);
    EXPECT_EQ(Received<CListRoom>().size(), liveRequests);
}

TEST_F(RoomCommandsTest, SavingAndReadingARoomAnswerEitherWay) {
    std::vector<bool> answers;
    ServerCMD::SaveRoom(102, Placed({{10201, 40001, false}}), [&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(Until([&] { return answers.size() == 1; }));
    // Started only after the save has answered, since it reads back what the save stored.
    ServerCMD::GetRoomRecord(102, [&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(Until([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    const DecoratingRoomManager::Record* record = DecoratingRoomManager::Instance().GetRecord(102);
    // Both the record and its item list can be missing, so both are checked before the first item
    // is read.
    ASSERT_TRUE(record && record->nodeItems);
    EXPECT_EQ(record->nodeItems->at(0).itemTid, 40001u);

    Server().Script("CSaveRoom", {.httpStatus = 500});
    ServerCMD::SaveRoom(102, Placed({}), [&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(Until([&] { return answers.size() == 3; }));
    EXPECT_FALSE(answers.back());

    bool answered = false;
    ServerCMD::ClientTestCommitRoom(
        5, Placed({{1, 2, false}}), [&](bool ok, const std::shared_ptr<SCommitRoom>& reply) {
            // True only if the command succeeded and the experience of both the room and its first
            // item is as expected. It is checked right after the call, with no wait, so the answer
            // has to be made up locally.
            answered =
                ok && reply->room_record().exp() == 10000 && reply->room_record().room_items(0).exp() == 100;
        });
    EXPECT_TRUE(answered) << "before it returns";
}

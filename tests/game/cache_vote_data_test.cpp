/*
 * Runs the vote cache through fetching a vote room, fetching its pairs of designs and downloading
 * their pictures. A fetched room with pairs is kept and serves later calls, while a failed picture
 * makes the cache rewrite that design's address in the pairs it handed out. The tests therefore
 * hold on to the answered pairs and compare their addresses with the server's own, which stay
 * unchanged. Missing pictures and scripted replies must be set before the fetch that meets them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "assets/pictures/OnlineImgManager.h"
#include "game/cache/CachedDataRoomList.h"
#include "game/cache/CachedVoteData.h"

namespace {

using Pairs = CachedVoteData::Pairs;

// The vote cache against the local server, whose resource side serves the design pictures, with five
// pairs in the vote room: ten designs, as many as picture substitution needs.
class VoteCacheTest : public GameTest {
protected:
    // The cache is a singleton, so it is emptied before and after each test. Otherwise a kept room
    // would be answered without asking the server.
    VoteCacheTest() {
        Server().Votes().SetPairCount(5);
        CachedVoteData::Instance().ClearCachedData();
    }
    ~VoteCacheTest() override { CachedVoteData::Instance().ClearCachedData(); }

    CachedVoteData& Cache() { return CachedVoteData::Instance(); }

    // Holds the shared pointers themselves, so a test can check that two answers are the same
    // objects.
    struct Answer {
        std::shared_ptr<VoteRoomData> room;
        Pairs pairs;
    };
    // GetVoteRoom's answers, once the first has come.
    std::vector<Answer> FetchVoteRoom(bool useUp) {
        std::vector<Answer> answers;
        Cache().GetVoteRoom(useUp, [&](const std::shared_ptr<VoteRoomData>& room, const Pairs& pairs) {
            answers.push_back({room, pairs});
        });
        // An ASSERT cannot be used in a function that returns a value. After a timeout the result
        // is empty, which is why callers check the size or use at(0).
        EXPECT_TRUE(Until([&] { return !answers.empty(); }));
        return answers;
    }
    // The picture address of the design at (pair, slot) of the server's pairs of room 102.
    std::string ServerAddress(int pair, int slot) {
        // Read from the server's message, so it still gives the original address after the client
        // has substituted its own.
        return Server().Votes().Pairs(102).room_records(pair).records(slot).result_img_url();
    }
    // Read from the client's design, where a substitution shows. The pairs must not be null.
    static std::string AddressAt(const Pairs& pairs, int pair, int slot) {
        return (*pairs)[pair][slot]->ResultImgUrl();
    }
    bool OnDevice(const std::string& address) {
        return std::filesystem::exists(OnlineImgManager::Instance().CacheFileOf(address));
    }
    // Plays until every picture of the server's pairs was asked for and the downloads have settled.
    void UntilPicturesServed(size_t count) {
        // Failed pictures count too, since the requests are counted and not the files: ten designs
        // make ten requests even when one is missing. Other requests are left out by their path.
        ASSERT_TRUE(Until([&] {
            size_t served = 0;
            for (const auto& request : Transport().Requests())
                served += request.path.starts_with("/room_img/");
            return served == count;
        }));
        Frames(5);
    }

    PictureDownloads downloads;
};

}  // namespace

TEST_F(VoteCacheTest, AFailedPictureTakesTheAddressOfAnotherSlotsDownloadedPicture) {
    // Set before the fetch, because the pictures are asked for once the pairs arrive.
    Server().Pictures().SetMissing(ServerAddress(2, 0), true);
    const std::vector<Answer> answers = FetchVoteRoom(false);
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0].room && answers[0].pairs);
    EXPECT_EQ(answers[0].room->VoteRoom->room_id(), 102u);
    EXPECT_EQ(Cache().GetNowRoomSolutions(), answers[0].pairs);
    EXPECT_TRUE(CachedDataRoomList::Instance().GetRoomData(102)) << "the vote room joins the room map";

    UntilPicturesServed(10);
    // The substitution comes after the failed download, so it is waited for. The design at pair 2,
    // slot 0 takes its address from slot 1, beginning with pair 0, which gives (0, 1).
    ASSERT_TRUE(Until([&] { return AddressAt(answers[0].pairs, 2, 0) != ServerAddress(2, 0); }));
    EXPECT_EQ(AddressAt(answers[0].pairs, 2, 0), ServerAddress(0, 1))
        << "the first design on the device at slot 1";
    EXPECT_TRUE(OnDevice(ServerAddress(0, 1)));
    EXPECT_EQ(AddressAt(answers[0].pairs, 2, 1), ServerAddress(2, 1)) << "the others keep theirs";
}

// With all ten pictures missing there is no downloaded one to borrow, so each address ends up
// empty instead of keeping one that failed.
TEST_F(VoteCacheTest, AFailedPictureWithoutAQualifyingDesignGetsTheEmptyAddress) {
    for (int pair = 0; pair < 5; ++pair) {
        for (int slot = 0; slot < 2; ++slot) Server().Pictures().SetMissing(ServerAddress(pair, slot), true);
    }
    const Pairs pairs = FetchVoteRoom(false).at(0).pairs;
    UntilPicturesServed(10);
    // Waits for the last design, then checks all ten.
    ASSERT_TRUE(Until([&] { return AddressAt(pairs, 4, 1).empty(); }));
    for (int pair = 0; pair < 5; ++pair) {
        EXPECT_EQ(AddressAt(pairs, pair, 0), "");
        EXPECT_EQ(AddressAt(pairs, pair, 1), "");
    }
}

TEST_F(VoteCacheTest, FewerThanTenDesignsAreNotSubstituted) {
    SGetVoteRecord twoPairs = Server().Votes().Pairs(102);
    // Removes pairs 2, 3 and 4 from a copy, leaving two pairs with four designs. The server's own
    // pairs stay whole, so ServerAddress still works.
    twoPairs.mutable_room_records()->DeleteSubrange(2, 3);
    Server().Script("CGetVoteRecord", {.reply = std::make_shared<SGetVoteRecord>(twoPairs)});
    Server().Pictures().SetMissing(ServerAddress(1, 0), true);
    const Pairs pairs = FetchVoteRoom(false).at(0).pairs;
    UntilPicturesServed(4);
    // Four designs are below the ten that substitution needs, so the failed address stays.
    EXPECT_EQ(AddressAt(pairs, 1, 0), ServerAddress(1, 0));
}

TEST_F(VoteCacheTest, WithoutPairsTheRoomIsAnsweredButNotKeptAndTheNextCallAsksAgain) {
    Server().Script("CGetVoteRoom", {.errnoCode = 32});
    bool called = false;
    Cache().GetVoteRoom(true, [&](const std::shared_ptr<VoteRoomData>&, const Pairs&) { called = true; });
    ASSERT_TRUE(Until([&] { return Received<CGetVoteRoom>().size() == 1; }));
    // Gives a wrong answer a few frames to arrive before its absence is checked.
    Frames(5);
    EXPECT_FALSE(called) << "a failed room fetch answers nothing";
    Server().ClearScript("CGetVoteRoom");

    const Pairs kept = FetchVoteRoom(false).at(0).pairs;
    Server().Script("CGetVoteRecord", {.errnoCode = 32});
    std::vector<Pairs> none;
    // Asks for the pairs alone, so it adds no CGetVoteRoom request to the count checked at the
    // end.
    Cache().GetVoteRoomSolution(CachedDataRoomList::Instance().GetRoomData(102),
                                [&](const Pairs& pairs) { none.push_back(pairs); });
    ASSERT_TRUE(Until([&] { return !none.empty(); }));
    EXPECT_FALSE(none[0]);
    EXPECT_EQ(Cache().GetNowRoomSolutions(), kept) << "no pairs leave the cached ones";

    // Without this the next call would find the kept room and send nothing.
    Cache().ClearCachedData();
    std::vector<Answer> answers = FetchVoteRoom(false);
    ASSERT_TRUE(answers.at(0).room);
    EXPECT_FALSE(answers[0].pairs);
    EXPECT_TRUE(CachedDataRoomList::Instance().GetRoomData(102));

    Server().ClearScript("CGetVoteRecord");
    answers = FetchVoteRoom(true);
    // The four are the failed fetch, the one that was kept, the one without pairs and this one.
    // Called with true, a kept room would have been answered without a request, so the fourth
    // shows that the room without pairs was not kept.
    EXPECT_EQ(Received<CGetVoteRoom>().size(), 4u) << "asked again";
    EXPECT_TRUE(answers.at(0).pairs);
}

// The second call goes out before the first is answered. The first callback still runs, but with
// null pairs, so its caller is not left waiting.
TEST_F(VoteCacheTest, ASupersededPairsReplyAnswersNothingAndCachesNothing) {
    std::vector<Pairs> first;
    std::vector<Pairs> second;
    const auto room = CachedDataRoomList::RoomPtr(std::make_shared<Room>());
    room->set_room_id(102);
    Cache().GetVoteRoomSolution(room, [&](const Pairs& pairs) { first.push_back(pairs); });
    Cache().GetVoteRoomSolution(room, [&](const Pairs& pairs) { second.push_back(pairs); });
    ASSERT_TRUE(Until([&] { return !first.empty() && !second.empty(); }));
    EXPECT_FALSE(first[0]);
    ASSERT_TRUE(second[0]);
    EXPECT_EQ(Cache().GetNowRoomSolutions(), second[0]);
    // Lets the ten pictures of the kept pairs come in before the test ends.
    UntilPicturesServed(10);
}

TEST_F(VoteCacheTest, ACachedRoomIsAnsweredOnlyWhenUsedUp) {
    Cache().RefreshVoteCount(3);
    const Answer cached = FetchVoteRoom(false).at(0);
    EXPECT_EQ(cached.room->VoteCount, 0) << "nothing was cached to refresh";
    const size_t sent = Server().Requests().size();

    bool called = false;
    // With a room cached, passing false gives no answer at all, so a caller that needs the room
    // must pass true.
    Cache().GetVoteRoom(false, [&](const std::shared_ptr<VoteRoomData>&, const Pairs&) { called = true; });
    // A null callback is allowed, and the call does not use the cached room up: the next call with
    // true still gets it.
    Cache().GetVoteRoom(true, nullptr);
    Cache().RefreshVoteCount(3);
    std::vector<Answer> answers;
    Cache().GetVoteRoom(true, [&](const std::shared_ptr<VoteRoomData>& room, const Pairs& pairs) {
        answers.push_back({room, pairs});
    });
    EXPECT_FALSE(called);
    ASSERT_EQ(answers.size(), 1u) << "answered at once";
    EXPECT_EQ(answers[0].room, cached.room);
    // The count changes in the shared room object, so the earlier answer shows 3 as well.
    EXPECT_EQ(answers[0].room->VoteCount, 3);
    EXPECT_EQ(answers[0].pairs, cached.pairs);
    // A request sent late would show up within these frames.
    Frames(5);
    EXPECT_EQ(Server().Requests().size(), sent);
}

// At the end of a client run while the pictures download: the next run's first call asks the server, and the
// late downloads substitute nothing.
TEST_F(VoteCacheTest, AReleasedCacheAsksAgainAndIgnoresTheDownloadsStillRunning) {
    Server().Pictures().SetMissing(ServerAddress(2, 0), true);
    const Pairs pairs = FetchVoteRoom(false).at(0).pairs;
    // Called while the downloads run. The test's own pointer keeps the pairs alive, so their
    // addresses can still be read afterwards.
    Cache().Release();
    EXPECT_FALSE(Cache().GetNowRoomSolutions());
    UntilPicturesServed(10);
    EXPECT_EQ(AddressAt(pairs, 2, 0), ServerAddress(2, 0)) << "not substituted after the release";

    const std::vector<Answer> answers = FetchVoteRoom(true);
    EXPECT_EQ(Received<CGetVoteRoom>().size(), 2u) << "asked again";
    // The old pairs are still held here, so different pointers do mean newly built pairs.
    EXPECT_NE(answers.at(0).pairs, pairs);
}

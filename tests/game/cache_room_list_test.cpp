/*
 * Feeds hand-built room messages to the room cache and reads back what it derives from them: the
 * live and past lists, the map by id, the committed count and the locked ids. The template
 * argument of SetListRoomData decides which list the rooms become, and a call without one files
 * them in the map alone. The cache is a singleton, and the tests count on finding it empty, as the
 * exact map size and the missing live list show. Rooms are compared by pointer wherever it matters
 * which message of an id was kept.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "GameTestSupport.h"
#include "game/cache/CachedDataRoomList.h"

namespace {

using RoomPtr = CachedDataRoomList::RoomPtr;
using RoomListPtr = CachedDataRoomList::RoomListPtr;

// Every call makes a new message, so two rooms of one id can be told apart by pointer.
RoomPtr MakeRoom(uint32_t id, uint32_t level = 0, uint64_t closeTime = 0) {
    auto room = std::make_shared<Room>();
    room->set_room_id(id);
    room->set_room_level(level);
    room->set_close_time(closeTime);
    return room;
}

// A null entry in the vector is passed on as it is, which one test uses.
RoomListPtr List(std::vector<RoomPtr> rooms) {
    return std::make_shared<CachedDataRoomList::RoomList>(std::move(rooms));
}

// Keeps the list's order. The list and its entries must not be null, since both are dereferenced.
std::vector<uint32_t> Ids(const RoomListPtr& list) {
    std::vector<uint32_t> ids;
    for (const RoomPtr& room : *list) ids.push_back(room->room_id());
    return ids;
}

RoomRecord Record(uint32_t roomId) {
    RoomRecord record;
    record.set_room_id(roomId);
    return record;
}

class RoomListTest : public GameTest {
protected:
    CachedDataRoomList& Rooms() { return CachedDataRoomList::Instance(); }
};

}  // namespace

TEST_F(RoomListTest, ALaterListReplacesTheMapsMessageAndRemovalFindsRoomsById) {
    Rooms().SetListRoomData<CListRoom>(List({MakeRoom(12, 0, 100), MakeRoom(13), MakeRoom(14)}));
    // These are kept so that the checks can tell the second message of an id from the first.
    const RoomPtr changed12 = MakeRoom(12, 0, 200);
    const RoomPtr changed13 = MakeRoom(13, 0, 300);
    Rooms().SetListRoomData<CListRoom>(List({changed12, changed13, MakeRoom(14)}));
    EXPECT_EQ(Rooms().GetLiveRoomDataList()->front(), changed12);
    EXPECT_EQ(Rooms().GetRoomData(12), changed12);

    // A null record must be accepted and remove nothing: 13 and 14 are still listed after the next
    // commit.
    Rooms().RoomCommitResetData(nullptr);
    const RoomRecord committed = Record(12);
    Rooms().RoomCommitResetData(&committed);
    EXPECT_EQ(Ids(Rooms().GetLiveRoomDataList()), (std::vector<uint32_t>{13, 14}));
    EXPECT_EQ(Rooms().GetRoomData(12), changed12) << "the map keeps a committed room";

    // This removal also drops the room from the map, where the commit above took 12 from the live
    // list only.
    Rooms().RemoveRoomFromLiveRoomList(13);
    EXPECT_EQ(Ids(Rooms().GetLiveRoomDataList()), (std::vector<uint32_t>{14}));
    EXPECT_EQ(Rooms().GetRoomData(13), nullptr);

    // A voting list's own messages of the live rooms replace the map's: removal still finds them by id.
    Rooms().SetListRoomData<CListRoom>(List({MakeRoom(15), MakeRoom(16)}));
    Rooms().SetListRoomData<CListCommittedRoom>(List({MakeRoom(15), MakeRoom(16)}));
    const RoomRecord committed15 = Record(15);
    Rooms().RoomCommitResetData(&committed15);
    Rooms().RemoveRoomFromLiveRoomList(16);
    // The emptied list is still there, not null as it is before a list has come.
    EXPECT_TRUE(Rooms().GetLiveRoomDataList()->empty());
}

// For id 5 the first message stays in the map, the null entry is skipped, and a null list changes
// nothing. None of these calls creates a live list.
TEST_F(RoomListTest, TutorialAndVoteRoomsOnlyJoinAndANullListLeavesNoList) {
    const RoomPtr first = MakeRoom(5, 0, 1);
    Rooms().SetListRoomData(List({first, nullptr}));
    Rooms().SetListRoomData(List({MakeRoom(5, 0, 2)}));
    Rooms().SetListRoomData(RoomListPtr());
    EXPECT_EQ(Rooms().GetRoomData(5), first);
    EXPECT_EQ(Rooms().GetLiveRoomDataList(), nullptr);

    Rooms().SetListRoomData<CListRoom>(List({MakeRoom(6)}));
    // A null live list takes the list away but not its rooms: the map still holds 5 and 6, hence
    // the size of 2.
    Rooms().SetListRoomData<CListRoom>(nullptr);
    EXPECT_EQ(Rooms().GetLiveRoomDataList(), nullptr);
    EXPECT_EQ(Rooms().DicAllRooms().size(), 2u);
}

// With only the finished list the count stays 0, although two rooms are known. The committed list
// completes it: 2 + 1 = 3.
TEST_F(RoomListTest, CommittedRoomsAreCountedOnceBothListsCame) {
    Rooms().SetListRoomData<CListFinishRoom>(List({MakeRoom(1), MakeRoom(2)}));
    EXPECT_EQ(Rooms().GetCommittedRoomCount(), 0);
    Rooms().SetListRoomData<CListCommittedRoom>(List({MakeRoom(3)}));
    EXPECT_EQ(Rooms().GetCommittedRoomCount(), 3);
    EXPECT_EQ(BIGameState::CommittedRoomCount(), 3) << "what the analytics header reads";

    // Room 3 is in the committed list already, so committing it again must not show it twice among
    // the past rooms.
    const RoomRecord tutorial = Record(3);
    Rooms().GuideRoomCommitResetData(&tutorial);
    EXPECT_EQ(Ids(Rooms().GetPastRoomDataList()), (std::vector<uint32_t>{1, 2, 3}));
}

// Each room id is ten times the room's level. At level 4 the rooms of levels 5, 7 and 9 are locked
// and the one of level 3 is not.
TEST_F(RoomListTest, RoomsAboveThePlayersLevelAreLockedUntilItReachesThem) {
    game.User().OnBagReceived(WireBag{.exp = 600}.Shared());
    ASSERT_EQ(game.User().Level(), 4u);
    Rooms().SetListRoomData<CListRoom>(
        List({MakeRoom(30, 3), MakeRoom(50, 5), MakeRoom(70, 7), MakeRoom(90, 9)}));
    Rooms().SetListLockedRoomId();
    EXPECT_EQ(Rooms().ListLockedRoomId(), (std::vector<uint32_t>{50, 70, 90}));
    EXPECT_TRUE(Rooms().isUnLockingRoom(70));
    EXPECT_FALSE(Rooms().isUnLockingRoom(30));

    // Room 90 leaves the map but not the locked ids. The new experience unlocks 50 and not yet 70,
    // while 90 has no room left to read a level from, so its id stays.
    Rooms().RemoveRoomFromLiveRoomList(90);
    game.User().OnBagReceived(WireBag{.exp = 1000}.Shared());
    Rooms().RemoveAllUnlockingRoom();
    EXPECT_EQ(Rooms().ListLockedRoomId(), (std::vector<uint32_t>{70, 90}))
        << "an id gone from the map is skipped";
}

TEST_F(RoomListTest, ThePrefetchReadsTheListsAsTheyStand) {
    // Without a live list the answer is no value, which differs from an empty list.
    EXPECT_EQ(BackStageDownLoadSources::RoomList(ChapterListType::LiveRoom), std::nullopt);
    Rooms().SetListRoomData<CListRoom>(List({MakeRoom(8)}));
    const auto rooms = BackStageDownLoadSources::RoomList(ChapterListType::LiveRoom);
    ASSERT_TRUE(rooms);
    ASSERT_EQ(rooms->size(), 1u);
    EXPECT_EQ((*rooms)[0].room_id(), 8u);
}

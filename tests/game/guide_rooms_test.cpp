/*
 * Checks how GuideRooms reads the tutorial rooms and items from the comma-separated texts of the
 * newuser row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "game/GuideRooms.h"

namespace {

class GuideRoomsTest : public GameTest {
protected:
    static void UseNewUserRow(const std::string& rooms, const std::string& items) {
        // The texts are pasted into the JSON as they are, so they must not hold quotes or
        // backslashes.
        GameLayer::UseTables({{"newuser", R"([{"id": 1, "Guide_Room": ")" + rooms + R"(", "Guide_Item": ")" +
                                              items + R"("}])"}});
    }
};

}  // namespace

TEST_F(GuideRoomsTest, RoomsAreMatchedAsTextsInTheirPlaces) {
    UseNewUserRow("101,102", "1,x,3");
    EXPECT_EQ(GuideRooms::GetGuideRoomId(), 101u);
    EXPECT_TRUE(GuideRooms::IsGuideRoom(101));
    EXPECT_FALSE(GuideRooms::IsGuideRoom(102)) << "the second tutorial room is not the first";
    EXPECT_TRUE(GuideRooms::IsGuideRoom2(102));
    EXPECT_FALSE(GuideRooms::IsGuideRoom2(101));
    // A part that is no number becomes 0 and keeps its place: "1,x,3" gives 1, 0, 3.
    EXPECT_EQ(GuideRooms::GetGuideRoomItemList(), (std::vector<int32_t>{1, 0, 3}));

    UseNewUserRow("0101, 102", "");
    EXPECT_FALSE(GuideRooms::IsGuideRoom(101)) << "a leading zero never matches";
    EXPECT_FALSE(GuideRooms::IsGuideRoom2(102)) << "nor a blank";
    // The id is read as a number, so "0101" gives 101 here although the text comparison above
    // refuses it.
    EXPECT_EQ(GuideRooms::GetGuideRoomId(), 101u);

    UseNewUserRow("101", "");
    // With one room listed there is no second part, and a missing part does not match 0 either.
    EXPECT_FALSE(GuideRooms::IsGuideRoom2(0));
}

TEST_F(GuideRoomsTest, TheShippedTableNamesTheTutorialRooms) {
    EXPECT_EQ(GuideRooms::GetGuideRoomId(), 101u);
    EXPECT_TRUE(GuideRooms::IsGuideRoom2(102));
    EXPECT_EQ(GuideRooms::GetGuideRoomItemList(), (std::vector<int32_t>{10001, 20001, 30001}));
}

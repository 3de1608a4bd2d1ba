/*
 * Checks which table rows DataVisiter takes into its lookups and how long it keeps them. Each test
 * puts JSON rows in place with GameLayer::UseTables and then asks game.Visiter(). What has once
 * been read stays through later UseTables calls, so the rows must be set before the first
 * successful read.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameTestSupport.h"

namespace {

class DataVisiterTest : public GameTest {};

}  // namespace

TEST_F(DataVisiterTest, LevelRowsOutsideOneToTheRowCountAreSkippedAndLogged) {
    // Four rows allow the ids 1 to 4, so 0 and 9 are skipped and 1 and 2 remain.
    GameLayer::UseTables({{"user_level", R"([{"id": 1, "SumExp": 0}, {"id": 0, "SumExp": 5},
                                             {"id": 2, "SumExp": 100}, {"id": 9, "SumExp": 9}])"}});
    const DataVisiter::UserLevelMap& levels = game.Visiter().GetUserLevelCfg();
    EXPECT_EQ(levels.size(), 2u);
    EXPECT_TRUE(levels.contains(1) && levels.contains(2));
    EXPECT_TRUE(CapturedLog().Contains(
        "TableUser_Level id wrong, level id(0) is larger than table size(list.Count)"));
    EXPECT_TRUE(CapturedLog().Contains("level id(9)"));

    GameLayer::UseTables({});
    EXPECT_EQ(&game.Visiter().GetUserLevelCfg(), &levels) << "kept, also after the tables changed";
    EXPECT_EQ(levels.size(), 2u);
}

TEST_F(DataVisiterTest, ARepeatedLevelIdEndsTheMapWithTheRowsBeforeIt) {
    // Reading stops at the second 2, so the valid row 3 after it is missing too: two levels, not
    // three.
    GameLayer::UseTables({{"user_level", R"([{"id": 1}, {"id": 2}, {"id": 2}, {"id": 3}])"}});
    EXPECT_EQ(game.Visiter().GetUserLevelCfg().size(), 2u);
}

TEST_F(DataVisiterTest, TheMixedRowIsAskedForUntilItComesAndItemTypesAreKeptById) {
    GameLayer::UseTables({{"mixconfig", "[]"}});
    // A missing row is not remembered as an answer, so the next call looks again. Once found, the
    // same row is returned even when the table is empty again.
    EXPECT_EQ(game.Visiter().GetTableMixConfig(), nullptr);
    GameLayer::UseTables({{"mixconfig", R"([{"id": 1, "MaxPreview": 4}])"}});
    const TableMixConfig* row = game.Visiter().GetTableMixConfig();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->MaxPreview, 4);
    GameLayer::UseTables({{"mixconfig", "[]"}});
    EXPECT_EQ(game.Visiter().GetTableMixConfig(), row);

    GameLayer::UseTables({{"room_itemtype", R"([{"id": 100102, "Item_AdsTimes": 3}])"}});
    ASSERT_NE(game.Visiter().GetTableItemType(100102), nullptr);
    EXPECT_EQ(game.Visiter().GetTableItemType(100102)->Item_AdsTimes, 3);
    EXPECT_EQ(game.Visiter().GetTableItemType(1), nullptr);
    EXPECT_EQ(&game.Visiter().GetAllTableItemType(), &game.Visiter().GetAllTableItemType());
}

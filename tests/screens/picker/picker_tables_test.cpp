/*
 * Checks the rules that decide which goods the picker lists and in what order: sorting, level
 * lock, size limit and filters. They are called directly on goods made for the test or taken from
 * the cache, with no window opened. The sort tests need a loaded room, because a node supplies the
 * box and the recommendations, while the size and filter tests get by with the plain engine
 * fixture. Larger tests run through a table of cases, so a new rule usually means one more row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PickerTestSupport.h"
#include "screens/picker/ConditionBar.h"
#include "screens/picker/ItemBase.h"
#include "screens/picker/ItemListSort.h"

namespace {

// Turns ids into list entries and back, so an expected order can be written as plain ids. The box
// may be null, which means that no size limit applies to the entries.
class PickerSortTest : public PickerRoomTest {
protected:
    // Entries of the ids in this order, each carrying the box.
    static std::vector<ItemData> Entries(const std::vector<int32_t>& ids,
                                         const engine::Ref<engine::BoxCollider>& box) {
        std::vector<ItemData> entries;
        for (const int32_t id : ids) {
            ItemData entry;
            entry.goods = Cached(id);
            entry.boxCollider = box;
            entries.push_back(std::move(entry));
        }
        return entries;
    }
    static std::vector<int32_t> Order(const std::vector<ItemData>& entries) {
        std::vector<int32_t> ids;
        for (const ItemData& entry : entries) ids.push_back(entry.goods->itemID());
        return ids;
    }
};

TEST_F(PickerSortTest, BucketsGoRecommendedNormalTooBigLockedKeepingOrderInside) {
    struct Case {
        int32_t roomId;
        GOODSSHOWTYPE showType;
        bool withBox;
        std::vector<int32_t> expected;
    };
    // The input is always A, B, C, D, E, F. In kRoom the recommended E moves to the front, A, B
    // and F follow in input order, then D, then C: being too big or locked outweighs a
    // recommendation. In the second room E is not recommended and returns to its place between B
    // and F. Without a box D is not too big and stays between B and E, so only C moves.
    const std::vector<Case> cases = {
        // E recommended; D recommended but too big; C recommended but locked.
        {kRoom, GOODSSHOWTYPE::GoodsInsideShop, true, {kE, kA, kB, kF, kD, kC}},
        {kRoom, GOODSSHOWTYPE::GoodsInsideBag, true, {kE, kA, kB, kF, kD, kC}},
        {kSecondRoom, GOODSSHOWTYPE::GoodsInsideShop, true, {kA, kB, kE, kF, kD, kC}},
        // Outside the decorating screen nothing is recommended, and the entries carry no box.
        {kRoom, GOODSSHOWTYPE::GoodsOutsideShop, false, {kA, kB, kD, kE, kF, kC}},
        {kRoom, GOODSSHOWTYPE::GoodsRoomVoting, false, {kA, kB, kD, kE, kF, kC}},
    };
    for (const Case& c : cases) {
        // Each case loads its own room first, because both the box and the recommendations belong
        // to the loaded room.
        ASSERT_TRUE(Load(c.roomId));
        const auto entries =
            Entries({kA, kB, kC, kD, kE, kF}, c.withBox ? room.GetRoomNodeBox(kNode) : nullptr);
        EXPECT_EQ(Order(ItemListSort::SortList(c.showType, entries, {}, kNode)), c.expected)
            << c.roomId << " " << static_cast<int>(c.showType);
    }
}

TEST_F(PickerSortTest, RecommendedIdsAreNumbersOfTheNodesText) {
    ASSERT_TRUE(Load());
    const auto entries = Entries({kA, kE}, room.GetRoomNodeBox(kNode));
    // Node 99 gives E no advantage, so A and E keep their input order. For kNode the same shop
    // sort puts E first.
    EXPECT_EQ(Order(ItemListSort::SortList(GOODSSHOWTYPE::GoodsInsideShop, entries, {}, 99)),
              (std::vector<int32_t>{kA, kE}));
    const std::vector<std::string> parts{"", "x", "302"};
    // A part that is not a number counts as 0, so "" and "x" make 0 a match while "302" matches
    // only 302. A null list matches nothing, not even 0.
    EXPECT_TRUE(ItemListSort::IsInRecmd(302, &parts));
    EXPECT_TRUE(ItemListSort::IsInRecmd(0, &parts));
    EXPECT_FALSE(ItemListSort::IsInRecmd(301, &parts));
    EXPECT_FALSE(ItemListSort::IsInRecmd(0, nullptr));
}

TEST_F(PickerRoomTest, LevelLockComparesWithThePlayersLevel) {
    // The lock starts above the player's level: an item of exactly that level is free, one level
    // more is locked.
    const uint32_t level = game.User().Level();
    EXPECT_FALSE(ItemBase::IsOverLevel(*MakeGoods({.id = 1, .level = level})));
    EXPECT_TRUE(ItemBase::IsOverLevel(*MakeGoods({.id = 1, .level = level + 1})));
}

class PickerSizeTest : public EngineFixture {};

TEST_F(PickerSizeTest, SizeTooBigWhenAnySideExceedsTheBox) {
    struct Case {
        std::string size;
        bool withBox;
        bool tooBig;
    };
    // The box measures 2, 1, 2. A height of 3 exceeds 1 and is too big, while "2,1,2" equals the
    // box on every side and still fits. A size with a missing or unreadable part is not too big, a
    // fourth number is ignored, and without a box nothing is too big.
    const std::vector<Case> cases = {
        {"0.5,3,0.5", true, true}, {"3,0.5,0.5", true, true},   {"0.5,0.5,2.5", true, true},
        {"2,1,2", true, false},    {"0.5,0.5", true, false},    {"0.5,x,0.5", true, false},
        {"", true, false},         {"0.5,3,0.5", false, false}, {"0.5,0.5,0.5,9", true, false},
    };
    const engine::Ref<engine::BoxCollider> box = MakeBox({2, 1, 2});
    for (const Case& c : cases) {
        EXPECT_EQ(ItemBase::IsOverSize(*MakeGoods({.id = 1, .size = c.size}), c.withBox ? box : nullptr),
                  c.tooBig)
            << c.size;
    }
}

class PickerFilterTest : public EngineFixture {
protected:
    // Builds one filter: the kind of attribute and the id that the goods must have for it.
    static SelectedData Value(MainType type, int32_t id) {
        SelectedData value;
        value.MainType = type;
        value.ChildTypeId = id;
        return value;
    }
};

TEST_F(PickerFilterTest, EveryKindMustMatchAndAnEmptyAttributeNeverDoes) {
    // Item 4 has no brand, to show that a missing attribute fails a brand filter. Items 1 and 5
    // have equal attributes, and both must be kept.
    const ConditionBar::GoodsList goods = {
        MakeGoods({.id = 1, .color = 2, .material = 5, .brand = "7"}),
        MakeGoods({.id = 2, .color = 2, .material = 6, .brand = "7"}),
        MakeGoods({.id = 3, .color = 3, .material = 5, .brand = "7"}),
        MakeGoods({.id = 4, .color = 2, .material = 5}),
        MakeGoods({.id = 5, .color = 2, .material = 5, .brand = "7"}),
    };
    struct Case {
        std::vector<SelectedData> filters;
        std::vector<int32_t> kept;
    };
    // Filters of different kinds are joined with "and": colour 2 leaves 1, 2, 4 and 5, and adding
    // material 5 removes 2. Brand is text in the goods but is matched by number, so "7" fits 7.
    // None of the goods has a style, and a filter for style 0 still matches none of them.
    const std::vector<Case> cases = {
        {{}, {1, 2, 3, 4, 5}},
        {{Value(MainType::Color, 2)}, {1, 2, 4, 5}},
        {{Value(MainType::Color, 2), Value(MainType::Material, 5)}, {1, 4, 5}},
        {{Value(MainType::Material, 5), Value(MainType::Brand, 7)}, {1, 3, 5}},
        {{Value(MainType::Style, 0)}, {}},
    };
    // One bar serves all cases, so each SetData has to replace the filters of the case before.
    ConditionBar bar(WHEREFORM::FromInSideRoom, {}, {});
    for (const Case& c : cases) {
        ConditionBar::SelectedMap filters;
        for (const SelectedData& value : c.filters) filters.Set(value.MainType, value);
        bar.SetData(&filters);
        EXPECT_EQ(IdsOf(bar.FiltrateGoods(3, goods)), c.kept);
    }
}

TEST_F(PickerFilterTest, FiltersKeepTheirOrderAndLoseOneAttributeAtATime) {
    ConditionBar bar(WHEREFORM::FromOutSideRoom, {}, {});
    ConditionBar::SelectedMap filters;
    // Material is set before Color on purpose: the keys must come back in the order in which they
    // were set.
    filters.Set(MainType::Material, Value(MainType::Material, 5));
    filters.Set(MainType::Color, Value(MainType::Color, 2));
    bar.SetData(&filters);
    EXPECT_EQ(bar.GetDicSelectedData().Keys(), (std::vector<MainType>{MainType::Material, MainType::Color}));
    bar.RemoveTypeDataFromeList(MainType::Material);
    EXPECT_EQ(bar.GetDicSelectedData().Keys(), (std::vector<MainType>{MainType::Color}));
    // Color is still set at this point, so the empty list shows that a null map clears the
    // remaining filters.
    bar.SetData(nullptr);
    EXPECT_TRUE(bar.ListTypeData().empty());
}

}  // namespace

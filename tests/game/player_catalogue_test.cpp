/*
 * Checks the goods catalogue in CachedItemData: its order, its look-ups by id and by type, and its
 * combination with the player's bag. MakeGoods builds the entries and Ids reduces a result to its
 * ids, so that order and duplicates are compared too. The exact lists expected here need a
 * catalogue that holds only what the test itself has put in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GameTestSupport.h"
#include "game/player/CachedItemData.h"

namespace {

std::shared_ptr<Goods> MakeGoods(uint32_t id, uint32_t type, uint32_t ads = 0) {
    auto item = std::make_shared<Item>();
    item->set_item_id(id);
    item->set_item_type(type);
    item->set_item_ads(ads);
    return std::make_shared<Goods>(item);
}

std::vector<int32_t> Ids(const CachedItemData::GoodsList& list) {
    std::vector<int32_t> ids;
    for (const auto& goods : list) ids.push_back(goods->itemID());
    return ids;
}

class CatalogueTest : public GameTest {
protected:
    CachedItemData& Catalogue() { return CachedItemData::Instance(); }
};

}  // namespace

TEST_F(CatalogueTest, EntriesKeepTheirFirstPlaceWhenReplacedAndANullGoodsChangesNothing) {
    const auto replacement = MakeGoods(5, 100105);
    Catalogue().CacheGoods(5, MakeGoods(5, 100102));
    Catalogue().CacheGoods(9, MakeGoods(9, 100102));
    // The replacement also changes the type from 100102 to 100105. The keys stay 5, 9, but the
    // query for type 100102 at the end finds only 9.
    Catalogue().CacheGoods(5, replacement);
    Catalogue().CacheGoods(5, nullptr);
    EXPECT_EQ(Catalogue().GetAllGoods().Keys(), (std::vector<int32_t>{5, 9}));
    EXPECT_EQ(Catalogue().GetGoodsById(5), replacement);
    EXPECT_EQ(Catalogue().GetGoodsById(4), nullptr);
    // The unknown id 4 is left out, while the repeated 9 is returned twice.
    EXPECT_EQ(Ids(Catalogue().GetGoodsFormIdList({9, 4, 9})), (std::vector<int32_t>{9, 9}));
    EXPECT_EQ(Ids(Catalogue().GetGoodsListByTypeId(100102)), (std::vector<int32_t>{9}));
}

TEST_F(CatalogueTest, TheBagListHoldsOwnedCataloguedItemsOfTheType) {
    Catalogue().CacheGoods(1, MakeGoods(1, 7));
    Catalogue().CacheGoods(2, MakeGoods(2, 7));
    Catalogue().CacheGoods(3, MakeGoods(3, 8));
    // Each entry but one fails a condition for type 7: 3 has type 8, 2 has a count of 0 and 50 is
    // not in the catalogue. Only 1 remains.
    game.User().OnBagReceived(WireBag{.items = {{"3", 1}, {"2", 0}, {"1", 4}, {"50", 1}}}.Shared());
    EXPECT_EQ(Ids(Catalogue().GetBagGoodsListByTypeId(7)), (std::vector<int32_t>{1}));
    EXPECT_TRUE(game.User().HasTheGoodsType(8));
    EXPECT_FALSE(game.User().HasTheGoodsType(9));
}

TEST_F(CatalogueTest, GoodsReadTheSharedItem) {
    auto item = std::make_shared<Item>();
    item->set_item_id(40);
    item->set_item_price_type("1003");
    item->set_item_ads(2);
    item->set_thumbnail_full_url("thumb/40.png");
    const Goods goods(item);
    // Comparing addresses shows that Goods refers to the given item and holds no copy of it.
    EXPECT_EQ(&goods.item(), item.get());
    EXPECT_TRUE(goods.canGotByAds());
    EXPECT_FALSE(Goods(std::make_shared<Item>()).canGotByAds());
    EXPECT_EQ(goods.itemPriceType(), "1003");
    EXPECT_EQ(goods.url2dFullUrl(), "thumb/40.png");
}

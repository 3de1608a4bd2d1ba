/*
 * Parses the JSON texts of a single time-limited pack and of a list of sale rows, and pins down
 * which texts give a value and which give none. Both parsers return an optional, so a malformed
 * text is told apart from a valid one that leaves members at their defaults. They differ in how
 * they match names: the pack wants the exact case, the sale rows do not.
 */
#include <gtest/gtest.h>

#include "assets/tables/SaleConfigText.h"
#include "assets/tables/TimeBundleConfig.h"

namespace {

TEST(TimeBundleConfigTest, ReadsThePackDescription) {
    const auto config =
        TimeBundleConfig::Parse(R"({"id":12,"User_Type":1,"Pack_Name":"PACK_A","Pack_Des":"PACK_A_DES",
        "Original_Price":"$9.99","Proposed_Price":"$4.99","Shop_id":3,"Note":"n","Item":"cur,1003,100;item,5,1",
        "BackGroundPic":"bg","BackGroundPicUrl":"packs/bg.png","Is_visible":1,"Extra":[1,2],"Note2":null})");
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->id, 12);
    EXPECT_EQ(config->User_Type, 1);
    EXPECT_EQ(config->Pack_Name, "PACK_A");
    EXPECT_EQ(config->Proposed_Price, "$4.99");
    EXPECT_EQ(config->Shop_id, 3);
    EXPECT_EQ(config->Item, "cur,1003,100;item,5,1");
    EXPECT_EQ(config->BackGroundPicUrl, "packs/bg.png");
    EXPECT_EQ(config->Is_visible, 1);
}

TEST(TimeBundleConfigTest, TextsThatGiveNoPack) {
    // 4294967296 is 2^32, which would turn into 0 if it were cut down to a 32-bit int; the parse
    // has to refuse it instead.
    for (const char* text :
         {"", "not json", "[1]", "42", R"({"id":"12"})", R"({"Pack_Name":5})", R"({"id":4294967296})"}) {
        EXPECT_FALSE(TimeBundleConfig::Parse(text).has_value()) << text;
    }
    // Names match exactly; null leaves the default.
    const auto config = TimeBundleConfig::Parse(R"({"shop_id":3,"Pack_Name":null})");
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->Shop_id, 0);
    EXPECT_EQ(config->Pack_Name, "");
}

TEST(SaleConfigTextTest, ReadsTheSaleRows) {
    const auto sale = SaleConfigText::Parse(
        R"({"shopConfig":[{"id":1,"Shop_id":3,"Bonus_Gem":50,"Note":null},null,{"shop_id":3,"bonus_gem":10,"Note2":"x"},{"Shop_id":4}]})");
    ASSERT_TRUE(sale.has_value());
    // Four elements give three rows because the null is dropped, so the element written third is
    // found at index 1.
    ASSERT_EQ(sale->shopConfig.size(), 3u);
    EXPECT_EQ(sale->shopConfig[1].Bonus_Gem, 10);  // names also match without regard to case
    EXPECT_EQ(sale->shopConfig[1].Note2, "x");
    ASSERT_NE(sale->FindByShopId(3), nullptr);
    EXPECT_EQ(sale->FindByShopId(3)->Bonus_Gem, 50);  // the first entry naming the row counts
    // A row without Bonus_Gem is still found and reports 0, which differs from the null pointer
    // for a shop id that no row names.
    EXPECT_EQ(sale->FindByShopId(4)->Bonus_Gem, 0);
    EXPECT_EQ(sale->FindByShopId(5), nullptr);
}

TEST(SaleConfigTextTest, EmptyAndMalformedTexts) {
    EXPECT_FALSE(SaleConfigText::Parse("").has_value());
    for (const char* text :
         {"{", "[]", R"({"shopConfig":5})", R"({"shopConfig":[7]})", R"({"shopConfig":[{"Shop_id":"3"}]})"}) {
        EXPECT_FALSE(SaleConfigText::Parse(text).has_value()) << text;
    }
    // An absent or null list is a valid sale without rows. ShopConfig holds an empty array, so it
    // gives the same result whether or not the name is matched.
    for (const char* text : {"{}", R"({"shopConfig":null})", R"({"ShopConfig":[]})"}) {
        const auto sale = SaleConfigText::Parse(text);
        ASSERT_TRUE(sale.has_value()) << text;
        EXPECT_TRUE(sale->shopConfig.empty());
    }
}

}  // namespace

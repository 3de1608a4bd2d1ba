/*
 * Checks the text format in which plugin records travel and the records built on it. Util joins
 * fields with byte 1 and splits messages at byte 2; products and users are then read from the
 * split fields, starting at a given index. Decoding yields an empty result instead of throwing
 * when the fields do not suffice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/account/UserInfo.h"
#include "plugins/messages/MessageRecords.h"
#include "plugins/messages/ProductInfo.h"
#include "plugins/utils/Util.h"
#include "support/EngineFixture.h"

namespace {

using namespace Mirelkit;
using Fields = std::vector<std::string>;

class PluginMessagesTest : public EngineFixture {};

TEST_F(PluginMessagesTest, TheDelimitersAreSingleBytesAndSplittingKeepsEmptyFields) {
    const std::string joined = Util::EncodeStructString({"a", "", "b"});
    // The literal is split because a hex escape takes in all the hex digits after it: "\x01b"
    // would be the single byte 0x1b.
    EXPECT_EQ(joined, std::string("a\x01\x01"
                                  "b"));
    EXPECT_EQ(Util::DecodeStructString(joined), (Fields{"a", "", "b"}));
    EXPECT_EQ(Util::DecodeEngineMessage(std::string("m1\x02m2")), (Fields{"m1", "m2"}));
    EXPECT_TRUE(Util::DecodeStructString("").empty());
    EXPECT_TRUE(Util::DecodeEngineMessage("").empty());
    EXPECT_EQ(Util::EncodeStructString({}), "");
    EXPECT_TRUE(CapturedLog().Contains("EncodeStructString:struct = {\n\ta,\n\t,\n\tb,\n}"));
    EXPECT_TRUE(CapturedLog().Contains("After EncodeStructString:struct = {"));
}

TEST_F(PluginMessagesTest, AProductRoundTripsThroughItsRecordText) {
    ProductInfo product;
    product.productId = "gems_100";
    product.productType = 1;
    product.price = 499;
    product.description = "A pile of gems";
    product.title = "Gems";
    const Fields fields = Util::DecodeStructString(Util::EncodeStructString(product.Encode()));
    EXPECT_EQ(fields, (Fields{"gems_100", "1", "499", "A pile of gems", "Gems"}));
    // The record has five fields: id, type, price, description and title. The locale price is not
    // among them, so the round trip is equal just because it was left empty.
    EXPECT_EQ(ProductInfo::Decode(fields, 0), product);
    EXPECT_EQ(
        product.ToString(),
        "[ProductInfo id:gems_100 title:Gems price:499 localePrice: type:1 description:A pile of gems]");
    EXPECT_EQ(ProductInfo{}.productType, 2) << "consumable unless given";
}

TEST_F(PluginMessagesTest, ProductsDecodeInWholeGroupsOfFive) {
    // Twelve fields make two products, from 0 to 4 and from 5 to 9; the last two are dropped.
    // Starting at 8 leaves four fields, one too few for a product.
    Fields twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back(std::to_string(i));
    const auto products = ProductInfo::DecodeMany(twelve, 0);
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[1].productId, "5");
    EXPECT_EQ(products[1].title, "9");
    EXPECT_TRUE(ProductInfo::DecodeMany(twelve, 8).empty());
    EXPECT_FALSE(ProductInfo::Decode(twelve, 8));
    EXPECT_FALSE(ProductInfo::Decode({"id", "x", "1", "d", "t"}, 0)) << "a type that is not a number";
}

TEST_F(PluginMessagesTest, AUserDecodesAsFarAsTheFieldsReach) {
    // Fields past the end keep their defaults, but without even an id there is no user.
    const auto named = UserInfo::Decode({"u1", "Ann"}, 0);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->userId, "u1");
    EXPECT_EQ(named->userName, "Ann");
    EXPECT_EQ(named->userToken, "");
    EXPECT_FALSE(UserInfo::Decode({}, 0));

    // Reading starts at index 1, past "skip". In the permission list "1,x,3" the bad entry is
    // logged and left out, and the rest is kept.
    const auto full = UserInfo::Decode({"skip", "u2", "Bo", "tok", "bo@example.com", "2", "1,x,3"}, 1);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->email, "bo@example.com");
    EXPECT_EQ(full->status, 2);
    EXPECT_EQ(full->userPermissions, (std::vector<int>{1, 3}));
    EXPECT_TRUE(CapturedLog().Contains("UserInfo.Create ----> x is not a valid permission number:"));
}

TEST_F(PluginMessagesTest, RecordsClearAndCopy) {
    MSGAdsLoaded message;
    message.msg = 10;
    message.pluginId = "AdNetwork";
    message.context = "ctx";
    message.error = SDKError{5, 0, "x"};
    message.Clear();
    EXPECT_EQ(message.msg, 0);
    EXPECT_EQ(message.pluginId, "");
    EXPECT_FALSE(message.error);

    PaymentInfo payment;
    payment.productId = "p";
    payment.count = 3;
    payment.purchaseInfo = "info";
    DataStatPurchase purchase;
    purchase.userId = "u";
    // Returns the purchase itself, and overwrites the payment fields while the user id stays.
    EXPECT_EQ(&purchase.CopyPaymentInfo(payment), &purchase);
    EXPECT_EQ(purchase.productId, "p");
    EXPECT_EQ(purchase.count, 3);
    EXPECT_EQ(purchase.purchaseInfo, "info");
    EXPECT_EQ(purchase.userId, "u");
}

}  // namespace

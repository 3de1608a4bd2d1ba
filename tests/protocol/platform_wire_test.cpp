/*
 * Fixes the wire bytes of the platform messages: login, profile, payment, shop, files and coupons.
 * The golden table covers writing, and the tests after it cover reading: unknown fields, repeated
 * occurrences of a field, and input that must be refused. Together they hold the field numbers and
 * types steady for peers that already speak this format.
 */
#include <gtest/gtest.h>

#include <limits>

#include "helpers_WireTesting.h"
#include "platform/account.pb.h"
#include "platform/coupon.pb.h"
#include "platform/helpers.pb.h"
#include "platform/payment.pb.h"
#include "platform/profile.pb.h"
#include "platform/shop.pb.h"

namespace {

TEST(PlatformWire, GoldenBytes) {
    // Tags above field 15 need two bytes: platform is field 16, and 16 times 8 is 128, written 80
    // 01. Many cases set a single field so that a wrong number points straight at it.
    const GoldenCase cases[] = {
        {"login with platform only: two-byte tag",
         Make<CLogin>([](CLogin& m) { m.set_platform(PLATFORM_GOOGLE); }), "80 01 03"},
        {"device-id login", Make<CLogin>([](CLogin& m) {
             // The output follows field numbers, not the order of the setters: device_id is 1,
             // checksum 2, old_device_id 7 and platform 16.
             m.set_device_id("d");
             m.set_checksum("c");
             m.set_old_device_id("o");
             m.set_platform(PLATFORM_GOOGLE);
         }),
         "0a 01 64 12 01 63 3a 01 6f 80 01 03"},
        {"empty idfa is not written", Make<CLogin>([](CLogin& m) { m.set_idfa(""); }), ""},
        {"abtests entry under tag 58", Make<SLogin>([](SLogin& m) { (*m.mutable_abtests())["a"] = "x"; }),
         "3a 06 0a 01 61 12 01 78"},
        {"region present but empty", Make<SLogin>([](SLogin& m) { m.mutable_region(); }), "52 00"},
        {"fieldless request", Empty<CUnbindFacebook>(), ""},
        {"player properties absent", Empty<SGetPlayerProperties>(), ""},
        {"default profile", Empty<Profile>(), ""},
        {"reset copy: json and force", Make<Profile>([](Profile& m) {
             // The version is left at 0, so field 2 is missing between the json text and the force
             // flag.
             m.set_json("{}");
             m.set_force(true);
         }),
         "0a 02 7b 7d 18 01"},
        {"largest version: ten-byte varint",
         Make<Profile>([](Profile& m) { m.set_version(std::numeric_limits<std::uint64_t>::max()); }),
         "10 ff ff ff ff ff ff ff ff ff 01"},
        {"profile check at version 0", Empty<CGetProfile>(), ""},
        {"profile check at version 5", Make<CGetProfile>([](CGetProfile& m) { m.set_old_version(5); }),
         "10 05"},
        {"update reply carries profile as field 2",
         Make<SUpdateProfile>([](SUpdateProfile& m) { m.mutable_profile(); }), "12 00"},
        {"repeated strings are never packed", Make<CListProfiles>([](CListProfiles& m) {
             // Each string carries its own tag and length, so three ids repeat 0a three times.
             // Only numeric, bool and enum lists can be packed.
             m.add_facebook_ids("a");
             m.add_facebook_ids("b");
             m.add_facebook_ids("c");
             m.add_routes("r");
         }),
         "0a 01 61 0a 01 62 0a 01 63 12 01 72"},
        {"unfulfilled list request", Empty<CListUnfulfilledPayments>(), ""},
        {"localized_price is field 19", Make<Payment>([](Payment& m) { m.set_localized_price("1"); }),
         "9a 01 01 31"},
        {"original_transaction_id and iso code", Make<Payment>([](Payment& m) {
             // 82 01 is 130, field 16 with a length; 8a 01 is 138, field 17 with a length.
             m.set_original_transaction_id("t");
             m.set_iso_currency_code("E");
         }),
         "82 01 01 74 8a 01 01 45"},
        {"shop config for the 0 platform", Empty<CGetShopConfig>(), ""},
        {"shop config platform and version", Make<CGetShopConfig>([](CGetShopConfig& m) {
             m.set_platform(PLATFORM_GOOGLE);
             m.set_version(7);
         }),
         "08 03 10 07"},
        {"sale config text only", Make<ShopSaleConfig>([](ShopSaleConfig& m) { m.set_config("x"); }),
         "6a 01 78"},
        {"negative int32: ten-byte varint",
         Make<ShopSaleConfig>([](ShopSaleConfig& m) { m.set_shop_sale_data1(-1); }),
         "20 ff ff ff ff ff ff ff ff ff 01"},
        {"sale list after base text", Make<SGetShopConfig>([](SGetShopConfig& m) {
             // The second sale config is empty but still written as 12 00, because a list element
             // counts even when it holds nothing.
             m.set_shop_base_configs("b");
             m.add_shop_sale_configs()->set_shop_item_id(300);
             m.add_shop_sale_configs();
         }),
         "0a 01 62 12 03 08 ac 02 12 00"},
        {"file data is field 3", Make<File>([](File& m) { m.set_file_data(std::string("\x01\x02\x03", 3)); }),
         "1a 03 01 02 03"},
        {"upload with empty file", Make<CUploadFile>([](CUploadFile& m) { m.mutable_file(); }), "0a 00"},
        {"upload without file", Empty<CUploadFile>(), ""},
        {"coupon expire above 32 bits", Make<Coupon>([](Coupon& m) { m.set_expire(4294967296ULL); }),
         "28 80 80 80 80 10"},
        {"coupon with one empty reward", Make<Coupon>([](Coupon& m) { m.add_rewards(); }), "22 00"},
    };
    for (const GoldenCase& c : cases) {
        ExpectGolden(c);
    }
}

TEST(PlatformWire, UnknownFieldsSurviveAndFollowKnownFields) {
    // A profile sent under field 1, which SUpdateProfile does not use, stays an unknown field.
    SUpdateProfile update;
    ASSERT_TRUE(update.ParseFromString(FromHex("0a 02 10 05")));
    EXPECT_FALSE(update.has_profile());
    EXPECT_EQ(HexOf(update), "0a 02 10 05");

    File file;
    // Field 2 arrives first and is unknown to File; file_type is field 1. Writing puts the known
    // field first, so the two change places.
    ASSERT_TRUE(file.ParseFromString(FromHex("12 01 78 0a 01 74")));
    EXPECT_EQ(file.file_type(), "t");
    EXPECT_EQ(HexOf(file), "0a 01 74 12 01 78");

    Payment payment;
    // 90 01 is 144, field 18 as a varint, which lies between iso_currency_code at 17 and
    // localized_price at 19.
    ASSERT_TRUE(payment.ParseFromString(FromHex("90 01 01")));
    EXPECT_EQ(HexOf(payment), "90 01 01");
}

TEST(PlatformWire, RepeatedOccurrences) {
    // coupon {coupon_id "a", one reward} then coupon {title "b", one reward}; then coupon_id "c"
    SClaimCoupon claim;
    // All three parts merge into one coupon. The last coupon_id replaces "a", the title from the
    // second part stays because the third has none, and the rewards add up to 1 + 1 = 2.
    ASSERT_TRUE(claim.ParseFromString(FromHex("0a 05 0a 01 61 22 00 0a 05 12 01 62 22 00 0a 03 0a 01 63")));
    EXPECT_EQ(claim.coupon().coupon_id(), "c");
    EXPECT_EQ(claim.coupon().title(), "b");
    EXPECT_EQ(claim.coupon().rewards_size(), 2);

    Coupon coupon;
    // Each varint byte carries seven bits, lowest first. Four bytes of 80 add nothing, and the
    // final 10 is 16 shifted by 28 bits, which gives 2 to the power 32.
    ASSERT_TRUE(coupon.ParseFromString(FromHex("28 80 80 80 80 10")));
    EXPECT_EQ(coupon.expire(), 4294967296ULL);

    SLogin login;
    // The entries are a=x, a=y and b=z. A repeated map key replaces the earlier value, so two
    // entries remain.
    ASSERT_TRUE(login.ParseFromString(
        FromHex("3a 06 0a 01 61 12 01 78 3a 06 0a 01 61 12 01 79 3a 06 0a 01 62 12 01 7a")));
    ASSERT_EQ(login.abtests_size(), 2);
    EXPECT_EQ(login.abtests().at("a"), "y");
    EXPECT_EQ(login.abtests().at("b"), "z");
}

TEST(PlatformWire, MalformedInputFailsTheParse) {
    // In the first case the length promises five bytes and one follows. In the second, each ff has
    // its continuation bit set, so the varint has not ended after ten bytes. 0f is field 1 with
    // wire type 7, which does not exist.
    const char* cases[] = {
        "0a 05 61",                          // length beyond the end
        "08 ff ff ff ff ff ff ff ff ff ff",  // varint longer than ten bytes
        "00",                                // field number 0
        "0f",                                // wire type 7
    };
    for (const char* hex : cases) {
        // Adds the hex text to a failure message, since the loop gives no other sign of which case
        // failed.
        SCOPED_TRACE(hex);
        CLogin login;
        EXPECT_FALSE(login.ParseFromString(FromHex(hex)));
    }
}

TEST(PlatformWire, InvalidUtf8TextFailsTheParse) {
    // The generated proto3 code refuses invalid UTF-8 in a string field; the reply is an error.
    SLogin login;
    // c3 opens a two-byte UTF-8 sequence and needs a following byte from 80 to bf; 28 is outside
    // that range.
    EXPECT_FALSE(login.ParseFromString(FromHex("12 02 c3 28")));
    // bytes fields carry any octets.
    File file;
    // The same two octets pass here because file_data is declared as bytes, which the parser does
    // not check.
    EXPECT_TRUE(file.ParseFromString(FromHex("1a 02 c3 28")));
}

}  // namespace

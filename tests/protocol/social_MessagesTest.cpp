/*
 * Covers the social messages: config, mail, gifts, leaderboards, activities and complaints. Golden
 * bytes fix what is written; the other tests parse bytes back and look at presence, unknown fields
 * and nested maps. One test shows where two similar activity types stop sharing field numbers, so
 * their bytes cannot be swapped. MessageEquality compares whole messages, and EnumNames is checked
 * on the enumerations of these schemas.
 */
#include <gtest/gtest.h>

#include "helpers_WireTesting.h"
#include "protocol/EnumNames.h"
#include "protocol/MessageEquality.h"
#include "social/activity.pb.h"
#include "social/bundle_activity.pb.h"
#include "social/gift.pb.h"
#include "social/leaderboard.pb.h"
#include "social/mail.pb.h"
#include "social/others.pb.h"
#include "social/user_complain.pb.h"

namespace {

TEST(SocialMessages, GoldenBytes) {
    const GoldenCase cases[] = {
        {"CGetConfig without route", Empty<CGetConfig>(), ""},
        {"CGetConfig minSupportAppVer", Make<CGetConfig>([](CGetConfig& m) { m.set_route("minSupportAppVer"); }),
         "0a 10 6d 69 6e 53 75 70 70 6f 72 74 41 70 70 56 65 72"},
        {"SGetConfig with an empty config", Make<SGetConfig>([](SGetConfig& m) { m.mutable_config(); }), "42 00"},
        {"SHeartBeat timestamp", Make<SHeartBeat>([](SHeartBeat& m) { m.set_timestamp(1700000000000ull); }),
         "08 80 d0 95 ff bc 31"},
        {"Mail.Reward amount before id", Make<Mail::Reward>([](Mail::Reward& m) {
             // The amount is field 2 and the id field 3: 10 32 is 50, and 18 ea 07 is 1002.
             // Swapping the two numbers would still parse, but with the values exchanged.
             m.set_reward_type("cur");
             m.set_reward_value(50);
             m.set_reward_id(1002);
         }),
         "0a 03 63 75 72 10 32 18 ea 07"},
        {"Gift with empty gift_info", Make<Gift>([](Gift& m) { m.mutable_gift_info(); }), "3a 00"},
        {"CSendGifts keeps duplicate ids in order", Make<CSendGifts>([](CSendGifts& m) {
             // The repeated "a" is written twice, since a repeated field does not remove
             // duplicates.
             for (const char* id : {"a", "b", "a"}) m.add_target_facebook_ids(id);
         }),
         "0a 01 61 0a 01 62 0a 01 61"},
        {"UserComplainMessage COMPLAIN, no email", Make<UserComplainMessage>([](UserComplainMessage& m) {
             // COMPLAIN is the zero value, so nothing is written for it. 12 is field 2, the
             // message text, and 70 is field 14, the platform.
             m.set_message_type(UserComplainMessage::COMPLAIN);
             m.set_message("hi");
             m.set_platform(PLATFORM_GOOGLE);
         }),
         "12 02 68 69 70 03"},
        {"CGetResActivities", Make<CGetResActivities>([](CGetResActivities& m) {
             // Setting version to 0 has the same effect as leaving it unset: the bytes hold only
             // the platform.
             m.set_platform(PLATFORM_GOOGLE);
             m.set_version(0);
         }),
         "08 03"},
        {"CUpdateLeaderboard with empty score", Make<CUpdateLeaderboard>([](CUpdateLeaderboard& m) {
             // The score here is text, and an empty one is not written, so the peer cannot tell it
             // from a missing score.
             m.set_score("");
             m.set_leaderboard_id("w");
         }),
         "0a 01 77"},
        {"SListLeaderboard with empty me", Make<SListLeaderboard>([](SListLeaderboard& m) { m.mutable_me(); }),
         "12 00"},
        {"CGetLeaderboardMeInfo", Empty<CGetLeaderboardMeInfo>(), ""},
        {"SUpdateLeaderboard", Empty<SUpdateLeaderboard>(), ""},
        {"CListMail", Empty<CListMail>(), ""},
    };
    for (const auto& c : cases) ExpectGolden(c);
}

TEST(SocialMessages, AbsentAndEmptyMessageFieldsStayApart) {
    EXPECT_FALSE(Parsed<Gift>("").has_gift_info());
    const auto gift = Parsed<Gift>(FromHex("3a 00"));
    EXPECT_TRUE(gift.has_gift_info());
    EXPECT_EQ(HexOf(gift), "3a 00");

    // 0a 00 fills field 1 with an empty element, which must not make me, field 2, appear.
    EXPECT_FALSE(Parsed<SListLeaderboard>(FromHex("0a 00")).has_me());
    const auto board = Parsed<SListLeaderboard>(FromHex("12 00"));
    // The presence check has to come first: me() returns a default instance when the field is
    // absent, so a score of 0 would prove nothing.
    ASSERT_TRUE(board.has_me());
    EXPECT_EQ(board.me().score(), 0u);

    EXPECT_FALSE(Parsed<SCheckUserComplainMessage>("").result());
    EXPECT_FALSE(Parsed<SGetConfig>("").has_config());
}

TEST(SocialMessages, UndeclaredNumbersSurviveAfterTheKnownFields) {
    // Gift: field 2 is a gap; it comes back after field 8.
    const auto gift = Parsed<Gift>(FromHex("10 05 40 01"));
    EXPECT_TRUE(gift.is_today());
    EXPECT_EQ(HexOf(gift), "40 01 10 05");

    // Bundle activities have no field 5.
    const auto bundle = Parsed<BundleActivity>(FromHex("28 09 0a 01 62"));
    EXPECT_EQ(bundle.bundle_id(), "b");
    EXPECT_EQ(HexOf(bundle), "0a 01 62 28 09");
    EXPECT_EQ(HexOf(Parsed<BundleResActivity>(FromHex("28 09"))), "28 09");

    // An empty-bodied message carries what a peer sent.
    EXPECT_EQ(HexOf(Parsed<SUpdateLeaderboard>(FromHex("08 01"))), "08 01");

    // A GiftInfo with unknown fields differs from an empty one.
    EXPECT_FALSE(MessageEquality::Equals(Parsed<GiftInfo>(FromHex("08 01")), GiftInfo()));
    // Parsing no bytes leaves no unknown fields, so this one equals a fresh GiftInfo.
    EXPECT_TRUE(MessageEquality::Equals(Parsed<GiftInfo>(""), GiftInfo()));
}

TEST(SocialMessages, ActivityAndResActivityDifferFromNumberEight) {
    Activity activity;
    activity.set_activity_sub_type("sub");
    // The text of activity_sub_type lands in resource_path because both use the same number and
    // wire type. The parse succeeds without an error, so reading one class as the other goes
    // unnoticed.
    const auto res = Parsed<ResActivity>(activity.SerializeAsString());
    ASSERT_EQ(res.resource_path_size(), 1);
    EXPECT_EQ(res.resource_path(0), "sub");
    EXPECT_EQ(res.activity_sub_type(), "");

    BundleActivity bundle;
    bundle.set_img_url("u");
    // 42 is field 8 and 4a, below, is field 9: img_url sits one number higher in the resource
    // variant.
    EXPECT_EQ(HexOf(bundle), "42 01 75");
    BundleResActivity resBundle;
    resBundle.set_img_url("u");
    EXPECT_EQ(HexOf(resBundle), "4a 01 75");
}

TEST(SocialMessages, MailRoundTripsWithItsMapsAndRewards) {
    Mail mail;
    mail.set_mail_id("m1");
    mail.set_mail_status(Mail::REWARDED);
    mail.mutable_mail_info()->set_title("t");
    auto* reward = mail.add_rewards();
    reward->set_reward_type("item");
    reward->set_reward_id(7);
    (*mail.mutable_locale_mail_infos())["fr"].set_title("f");
    (*mail.mutable_locale_links())["fr"] = "l";
    // The same mail is added twice to show that list elements are copies and that the second one
    // also survives the trip.
    SListMail list;
    *list.add_mails() = mail;
    *list.add_mails() = mail;

    const auto back = Parsed<SListMail>(list.SerializeAsString());
    ASSERT_EQ(back.mails_size(), 2);
    // Equals covers the maps and the reward list in one step. Map entries may be serialised in any
    // order, so comparing raw bytes would be less reliable.
    EXPECT_TRUE(MessageEquality::Equals(back.mails(1), mail));
    EXPECT_EQ(back.mails(0).rewards(0).reward_id(), 7u);
    EXPECT_EQ(back.mails(0).locale_mail_infos().at("fr").title(), "f");
}

TEST(SocialMessages, EnumerationMembersTakeTheirCodeNames) {
    // These enumerations are nested in messages or declared for this schema, and they follow the
    // same naming: NEW_RESTAURANT becomes "NewRestaurant".
    EXPECT_EQ(EnumNames::Of(Mail::REWARDED), "Rewarded");
    EXPECT_EQ(EnumNames::Of(Announcement::NEW_RESTAURANT), "NewRestaurant");
    EXPECT_EQ(EnumNames::Of(GiftStatus::HELPED), "Helped");
    EXPECT_EQ(EnumNames::Of(UserComplainMessage::COMPLAIN), "Complain");
}

}  // namespace

/*
 * Compares the generated protobuf descriptors of the social messages with hand-written
 * expectations, so that a rename, a move or a renumbering in a schema fails a test. The tests read
 * descriptors from the process-wide generated pool or from a message's descriptor(), and share no
 * state with one another. Files, messages and nested types are matched by position as well as by
 * name, so the order of the lists matters. The enum test also runs live messages through the wire
 * helpers.
 */
#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "social/activity.pb.h"
#include "social/ad_mediation.pb.h"
#include "social/bundle_activity.pb.h"
#include "social/gift.pb.h"
#include "social/leaderboard.pb.h"
#include "social/mail.pb.h"
#include "social/others.pb.h"
#include "social/user_complain.pb.h"
#include "social_MessageChecks.h"

namespace {

using google::protobuf::DescriptorPool;

// What one schema file must contain: its path as registered in the pool, then its imports and its
// top-level messages, both in order of declaration.
struct SchemaFile {
    const char* name;
    std::vector<std::string> imports;
    std::vector<std::string> messages;
};

TEST(SocialSchemaFiles, MessagesStandInTheirOrderWithTheirImports) {
    const std::vector<std::string> common = {"platform/common.proto"};
    const SchemaFile files[] = {
        {"social/mail.proto", common, {"Mail", "CListMail", "SListMail", "CClaimMail", "SClaimMail"}},
        {"social/others.proto",
         common,
         {"CHeartBeat", "SHeartBeat", "CGetConfig", "SGetConfig", "Announcement", "CListAnnouncements",
          "SListAnnouncements"}},
        {"social/ad_mediation.proto", common, {"CGetAdMediationConfigs", "SGetAdMediationConfigs"}},
        {"social/gift.proto",
         {},
         {"GiftInfo", "Gift", "CListGifts", "SListGifts", "CSendGifts", "SSendGifts", "CClaimGifts",
          "SClaimGifts", "CAskGifts", "SAskGifts", "CReplyGifts", "SReplyGifts"}},
        {"social/user_complain.proto",
         common,
         {"UserComplainMessage", "CSendUserComplainMessage", "SSendUserComplainMessage",
          "CListUserComplainMessage", "SListUserComplainMessage", "CCheckUserComplainMessage",
          "SCheckUserComplainMessage"}},
        {"social/activity.proto",
         common,
         {"Activity", "ResActivity", "CGetActivities", "SGetActivities", "CGetResActivities",
          "SGetResActivities"}},
        {"social/bundle_activity.proto",
         common,
         {"BundleActivity", "BundleResActivity", "CGetBundles", "SGetBundles", "CGetResBundles",
          "SGetResBundles", "CGetNewResBundles", "SGetNewResBundles"}},
        {"social/leaderboard.proto",
         {},
         {"LeaderboardEntry", "CListLeaderboard", "SListLeaderboard", "CGetLeaderboardMeInfo",
          "SGetLeaderboardMeInfo", "CListLeaderboardFriends", "SListLeaderboardFriends", "CUpdateLeaderboard",
          "SUpdateLeaderboard"}},
    };
    for (const auto& expected : files) {
        SCOPED_TRACE(expected.name);
        const auto* file = DescriptorPool::generated_pool()->FindFileByName(expected.name);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->syntax(), google::protobuf::FileDescriptor::SYNTAX_PROTO3);
        EXPECT_EQ(file->package(), "");
        EXPECT_EQ(file->options().csharp_namespace(), "MirelSDK.Network.API.Protocol");
        // The count is asserted before the loop because both lists share one index; a surplus
        // import would otherwise read past the end of expected.imports. An empty list, as for
        // gift.proto, demands that the file imports nothing.
        ASSERT_EQ(file->dependency_count(), static_cast<int>(expected.imports.size()));
        for (int i = 0; i < file->dependency_count(); ++i)
            EXPECT_EQ(file->dependency(i)->name(), expected.imports[i]);
        ASSERT_EQ(file->message_type_count(), static_cast<int>(expected.messages.size()));
        for (int i = 0; i < file->message_type_count(); ++i)
            EXPECT_EQ(file->message_type(i)->name(), expected.messages[i]);
    }
    // GiftStatus sits at file level, unlike the enums nested in Mail and Announcement, so it is
    // reached through the file. The loop above has already asserted that this file exists.
    EXPECT_EQ(DescriptorPool::generated_pool()->FindFileByName("social/gift.proto")->enum_type(0)->name(),
              "GiftStatus");
}

// The request pipeline finds the reply of C<Name> as S<Name>; every request has one in its own file.
TEST(SocialSchemaFiles, EveryRequestHasItsReplyInTheSameFile) {
    const char* files[] = {"social/mail.proto",
                           "social/others.proto",
                           "social/ad_mediation.proto",
                           "social/gift.proto",
                           "social/user_complain.proto",
                           "social/activity.proto",
                           "social/bundle_activity.proto",
                           "social/leaderboard.proto",
                           "analytics/schema/bi.proto"};
    int requests = 0;
    for (const char* name : files) {
        const auto* file = DescriptorPool::generated_pool()->FindFileByName(name);
        ASSERT_NE(file, nullptr) << name;
        for (int i = 0; i < file->message_type_count(); ++i) {
            const std::string& message = file->message_type(i)->name();
            // A request is a C followed by another capital: CListMail counts, Gift does not. The
            // length test comes first so that message[1] exists, and the cast is needed because
            // std::isupper is undefined for negative char values.
            if (message.size() < 2 || message[0] != 'C' ||
                !std::isupper(static_cast<unsigned char>(message[1])))
                continue;
            ++requests;
            const auto* reply = file->FindMessageTypeByName("S" + message.substr(1));
            EXPECT_NE(reply, nullptr) << message;
        }
    }
    // Keeps the loop from passing by matching nothing. In the order listed, the social files give
    // 2 + 3 + 1 + 5 + 3 + 2 + 3 + 4 = 23 requests and the analytics file gives one more. Adding a
    // request means raising this number.
    EXPECT_EQ(requests, 24);
}

TEST(SocialSchemaFiles, NestedTypesStandInTheirOrder) {
    const auto* mail = Mail::descriptor();
    // The Entry types come from map fields: protoc generates a nested message for such a field and
    // names it after the field, which is why map_entry is checked below.
    const std::vector<std::string> nested = {"MailInfo", "Reward", "LocaleMailInfosEntry",
                                             "LocaleLinksEntry"};
    ASSERT_EQ(mail->nested_type_count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(mail->nested_type(i)->name(), nested[i]);
    EXPECT_TRUE(mail->nested_type(2)->options().map_entry());
    EXPECT_EQ(mail->enum_type(0)->name(), "MailType");
    EXPECT_EQ(mail->enum_type(1)->name(), "MailStatus");

    const auto* announcement = Announcement::descriptor();
    ASSERT_EQ(announcement->nested_type_count(), 1);
    EXPECT_EQ(announcement->nested_type(0)->name(), "LocaleMsgInfosEntry");
    EXPECT_EQ(announcement->enum_type(0)->name(), "MsgType");
    EXPECT_EQ(UserComplainMessage::descriptor()->enum_type(0)->name(), "MessageType");
}

TEST(SocialSchemaFiles, EnumerationValuesRoundTripByNameAndNumber) {
    Mail mail;
    Announcement announcement;
    Gift gift;
    UserComplainMessage complaint;
    const wire::EnumField cases[] = {
        {&mail, "mail_type", 3},   {&mail, "mail_status", 3},       {&announcement, "msg_type", 4},
        {&gift, "gift_status", 4}, {&complaint, "message_type", 2}, {&complaint, "platform", 6},
    };
    for (const auto& c : cases) wire::ExpectEnumRoundTrip(c);

    // Protobuf scopes an enum value beside its enum, not inside it, hence Mail.QUESTIONNAIRE
    // without the enum's name. HELPED has no prefix because its enum is at file level and the
    // package is empty.
    const std::pair<const char*, int> names[] = {
        {"Mail.QUESTIONNAIRE", 2},          {"Mail.REWARDED", 2},
        {"Announcement.NEW_RESTAURANT", 1}, {"HELPED", 3},
        {"UserComplainMessage.REPLY", 1},
    };
    for (const auto& [name, number] : names) {
        const auto* value = DescriptorPool::generated_pool()->FindEnumValueByName(name);
        ASSERT_NE(value, nullptr) << name;
        EXPECT_EQ(value->number(), number) << name;
    }
}

}  // namespace

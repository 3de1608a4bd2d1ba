/*
 * Checks MessageRegistry, which finds message classes by name and pairs requests with replies, and
 * then the layout of the schema behind it. Both parts read descriptors from the generated pool, so
 * they test what was compiled in rather than the .proto text. The pairing rests on names alone: a
 * leading C becomes S. The layout tests fix declaration order, so inserting or moving a message
 * can fail them even when the wire format is unchanged.
 */
#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "protocol/MessageRegistry.h"

namespace {

using google::protobuf::DescriptorPool;
using google::protobuf::FileDescriptor;

// The result is null when the pool has no such file. The registry test asserts on that, but the
// layout test uses the pointer directly.
const FileDescriptor* File(const char* name) {
    return DescriptorPool::generated_pool()->FindFileByName(name);
}

// The second letter must be a capital so that a plain type such as Coupon is not taken for a
// request. The cast is needed because isupper is undefined for negative char values.
bool IsRequestName(const std::string& name) {
    return name.size() > 1 && name[0] == 'C' && std::isupper(static_cast<unsigned char>(name[1]));
}

TEST(MessageRegistryTest, EveryRequestFindsItsReply) {
    const char* files[] = {"platform/account.proto", "platform/profile.proto", "platform/payment.proto",
                           "platform/shop.proto",    "platform/helpers.proto", "platform/coupon.proto",
                           "home/home_api.proto"};
    for (const char* name : files) {
        const FileDescriptor* file = File(name);
        ASSERT_NE(file, nullptr) << name;
        for (int i = 0; i < file->message_type_count(); ++i) {
            const std::string request = file->message_type(i)->name();
            if (!IsRequestName(request)) {
                continue;
            }
            const google::protobuf::Message* reply = MessageRegistry::FindReplyPrototype(request);
            ASSERT_NE(reply, nullptr) << request;
            // For CGetBag the expected name is "S" plus "GetBag". Comparing it with the full name
            // also requires the reply to have no package prefix.
            EXPECT_EQ(reply->GetDescriptor()->full_name(), "S" + request.substr(1));
            // Comparing pointers is enough, since the pool holds one descriptor per file.
            EXPECT_EQ(reply->GetDescriptor()->file(), file) << request;
        }
    }
}

TEST(MessageRegistryTest, FindsByFullName) {
    EXPECT_EQ(MessageRegistry::FindPrototype("Room.Cost")->GetDescriptor()->full_name(), "Room.Cost");
    EXPECT_EQ(MessageRegistry::FindPrototype("Coupon.Reward")->GetDescriptor()->full_name(), "Coupon.Reward");
    EXPECT_EQ(MessageRegistry::FindPrototype("SLogin.AbtestsEntry"), nullptr);  // a map entry has no class
    EXPECT_EQ(MessageRegistry::FindPrototype("SNoSuchReply"), nullptr);
    EXPECT_EQ(MessageRegistry::FindPrototype(""), nullptr);

    const auto reply = MessageRegistry::Create("SCommitRoom");
    ASSERT_NE(reply, nullptr);
    // Zero bytes shows that the created message starts with no field set.
    EXPECT_EQ(reply->ByteSizeLong(), 0u);
    EXPECT_EQ(MessageRegistry::Create("Nope"), nullptr);

    EXPECT_EQ(MessageRegistry::ReplyTypeName("CLogin"), "SLogin");
    // A name that is not a request gives an empty string: "SLogin" has the wrong first letter, and
    // "C" has nothing after it.
    EXPECT_EQ(MessageRegistry::ReplyTypeName("SLogin"), "");
    EXPECT_EQ(MessageRegistry::ReplyTypeName("C"), "");
}

TEST(SchemaLayoutTest, FilesMessagesAndNestedTypesInSchemaOrder) {
    EXPECT_EQ(File("home/home_common.proto")->message_type_count(), 12);
    EXPECT_EQ(File("home/home_api.proto")->message_type_count(), 94);
    EXPECT_EQ(File("platform/account.proto")->message_type_count(), 17);
    EXPECT_EQ(File("platform/payment.proto")->message_type_count(), 15);

    // Indexes count from 0, so 93 is the last of the 94 messages in home_api.proto and 11 the last
    // of the 12 in home_common.proto.
    const struct {
        const char* file;
        int index;
        const char* message;
    } positions[] = {
        {"home/home_common.proto", 0, "Reward"},
        {"home/home_common.proto", 11, "DailyBonusInfo"},
        {"home/home_api.proto", 40, "CDebug"},
        {"home/home_api.proto", 93, "SGetShopSale"},
        {"platform/account.proto", 16, "SGetPlayerProperties"},
        {"platform/profile.proto", 8, "SListProfiles"},
    };
    for (const auto& p : positions) {
        EXPECT_EQ(File(p.file)->message_type(p.index)->name(), p.message) << p.file << " " << p.index;
    }

    // A map field adds a hidden nested type, so items in Bag yields ItemsEntry. These types share
    // one index sequence with declared ones: in SLogin the entry type comes before Region, in
    // SListFinishRoom it comes after RoomResult.
    const struct {
        const char* outer;
        int index;
        const char* nested;
    } nested[] = {
        {"SLogin", 0, "AbtestsEntry"},
        {"SLogin", 1, "Region"},
        {"Bag", 0, "ItemsEntry"},
        {"Bag", 1, "PiggyCollectEntry"},
        {"SListFinishRoom", 0, "RoomResult"},
        {"SListFinishRoom", 1, "RoomResultsEntry"},
        {"SListCommittedRoom", 0, "RoomScoreStatusEntry"},
        {"SCheckSubPayments", 0, "SubscriptionResult"},
    };
    for (const auto& n : nested) {
        const auto* outer = DescriptorPool::generated_pool()->FindMessageTypeByName(n.outer);
        ASSERT_NE(outer, nullptr) << n.outer;
        EXPECT_EQ(outer->nested_type(n.index)->name(), n.nested) << n.outer;
    }

    const FileDescriptor* common = File("home/home_common.proto");
    ASSERT_EQ(common->enum_type_count(), 3);
    EXPECT_EQ(common->enum_type(0)->name(), "RoomStatus");
    EXPECT_EQ(common->enum_type(2)->name(), "RewardEventType");
}

}  // namespace

/*
 * Pins down how MessageEquality compares and hashes protobuf messages and how MessageCopy clones
 * them. Messages are built with setters or parsed from hex bytes, then compared in pairs. Equal
 * messages must share a hash, while unequal ones may collide. The clone test uses Equals to judge
 * the copy, so it depends on the equality rules tested before it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "helpers_WireHex.h"
#include "home/home_api.pb.h"
#include "platform/coupon.pb.h"
#include "protocol/MessageCopy.h"
#include "protocol/MessageEquality.h"

namespace {

// memcpy moves the bits without breaking the aliasing rules, as a pointer cast between the two
// types would.
float FloatFromBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

Bag BagWithScore(float score) {
    Bag bag;
    bag.set_max_score(score);
    return bag;
}

TEST(MessageEqualityTest, FloatsCompareByBitPattern) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(MessageEquality::Equals(BagWithScore(0.0f), BagWithScore(-0.0f)));
    // The two zeros are unequal just above yet must share a hash, so a matching hash alone does
    // not prove equality.
    EXPECT_EQ(MessageEquality::Hash(BagWithScore(0.0f)), MessageEquality::Hash(BagWithScore(-0.0f)));
    EXPECT_TRUE(MessageEquality::Equals(BagWithScore(nan), BagWithScore(nan)));
    // Both values are NaN, but their bits differ: quiet_NaN is 0x7fc00000 and this one ends in 1.
    EXPECT_FALSE(MessageEquality::Equals(BagWithScore(nan), BagWithScore(FloatFromBits(0x7fc00001))));
    EXPECT_EQ(MessageEquality::Hash(BagWithScore(nan)), MessageEquality::Hash(BagWithScore(nan)));
}

TEST(MessageEqualityTest, UnknownFieldsTakePart) {
    RoomData plain;
    RoomData withUnknown;
    // Tag 10 is field 2 as a varint, here with value 5. RoomData holds it as an unknown field.
    ASSERT_TRUE(withUnknown.ParseFromString(FromHex("10 05")));
    EXPECT_FALSE(MessageEquality::Equals(plain, withUnknown));
    RoomData sameUnknown;
    ASSERT_TRUE(sameUnknown.ParseFromString(FromHex("10 05")));
    EXPECT_TRUE(MessageEquality::Equals(withUnknown, sameUnknown));
    EXPECT_EQ(MessageEquality::Hash(withUnknown), MessageEquality::Hash(sameUnknown));
    EXPECT_NE(MessageEquality::Hash(plain), MessageEquality::Hash(withUnknown));
}

TEST(MessageEqualityTest, StructureRules) {
    // Maps compare whatever the order of their entries.
    Bag ab;
    Bag ba;
    // Each entry is 2a 05 (field 5, five bytes) around 0a 01 61 (key "a") and 10 01 (value 1). The
    // second input swaps the entries a=1 and b=2.
    ASSERT_TRUE(ab.ParseFromString(FromHex("2a 05 0a 01 61 10 01 2a 05 0a 01 62 10 02")));
    ASSERT_TRUE(ba.ParseFromString(FromHex("2a 05 0a 01 62 10 02 2a 05 0a 01 61 10 01")));
    EXPECT_TRUE(MessageEquality::Equals(ab, ba));
    EXPECT_EQ(MessageEquality::Hash(ab), MessageEquality::Hash(ba));
    (*ba.mutable_items())["b"] = 3;
    EXPECT_FALSE(MessageEquality::Equals(ab, ba));

    // Lists compare in order.
    CListItemsByIds ids12;
    ids12.add_item_ids(1);
    ids12.add_item_ids(2);
    CListItemsByIds ids21;
    ids21.add_item_ids(2);
    ids21.add_item_ids(1);
    EXPECT_FALSE(MessageEquality::Equals(ids12, ids21));

    // An absent message differs from a present empty one.
    SVote absent;
    SVote present;
    present.mutable_bag();
    EXPECT_FALSE(MessageEquality::Equals(absent, present));

    // Two empty messages of different classes differ.
    EXPECT_FALSE(MessageEquality::Equals(CExtraReward(), CDailyReward()));

    // Nested messages compare field by field.
    SClaimCoupon a;
    a.mutable_coupon()->add_rewards()->set_reward_value(1);
    SClaimCoupon b = a;
    EXPECT_TRUE(MessageEquality::Equals(a, b));
    b.mutable_coupon()->mutable_rewards(0)->set_reward_type("cur");
    EXPECT_FALSE(MessageEquality::Equals(a, b));
}

TEST(MessageEqualityTest, DefaultsHashToOneAndEqualZeroBytes) {
    Room parsed;
    ASSERT_TRUE(parsed.ParseFromString(""));
    EXPECT_TRUE(MessageEquality::Equals(Room(), parsed));
    EXPECT_EQ(MessageEquality::Hash(Room()), 1u);
    // CGetBag hashes to 1 just as Room does, so the class does not show in the hash of a default
    // message.
    EXPECT_EQ(MessageEquality::Hash(CGetBag()), 1u);
}

TEST(MessageCopyTest, CloneIsDeepAndEqual) {
    SListRoom source;
    Room* room = source.add_rooms();
    room->set_room_id(7);
    room->add_room_reward()->set_reward_num(3);
    ASSERT_TRUE(source.MergeFromString(FromHex("f8 01 01")));  // unknown field 31

    // The cast hides the concrete type, so this clone must work from the runtime type; the later
    // call passes a typed SListRoom.
    const auto generic = MessageCopy::Clone(static_cast<const google::protobuf::Message&>(source));
    EXPECT_TRUE(MessageEquality::Equals(source, *generic));

    const auto copy = MessageCopy::Clone(source);
    EXPECT_TRUE(MessageEquality::Equals(source, *copy));
    // Changing both a nested room and the list shows that the copy shares neither with source.
    copy->mutable_rooms(0)->add_room_reward();
    copy->add_rooms();
    EXPECT_EQ(source.rooms_size(), 1);
    EXPECT_EQ(source.rooms(0).room_reward_size(), 1);
}

}  // namespace

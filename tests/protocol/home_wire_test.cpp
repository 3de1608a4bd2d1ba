/*
 * Fixes the exact bytes of the home API messages and the rules for reading them back. The golden
 * table pairs messages with expected hex, and the later tests parse hand-written bytes and write
 * them again. MessageWriter differs from the generated writer in one respect tested here: a
 * negative zero float is left out like a positive one. A changed field number or type shows up as
 * a byte difference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "helpers_WireTesting.h"
#include "home/home_api.pb.h"
#include "protocol/MessageWriter.h"

namespace {

TEST(HomeWire, GoldenBytes) {
    // A tag is the field number times 8 plus the wire type, so 18 is field 3 as a varint. Proto3
    // leaves out scalar fields at their default, hence the empty strings, but a message field that
    // is present is written even with length 0.
    const GoldenCase cases[] = {
        {"catalogue request without filters", Empty<CListItems>(), ""},
        {"bag request", Empty<CGetBag>(), ""},
        {"fieldless reward requests", Empty<CExtraReward>(), ""},
        {"debug reply", Empty<SDebug>(), ""},
        {"room data at defaults", Empty<RoomData>(), ""},
        {"item ids packed", Make<CListItemsByIds>([](CListItemsByIds& m) {
             // The ids share one tag and a length of 3: 5 takes one byte, and 300 takes two, ac
             // 02, as 44 plus 2 times 128.
             m.add_item_ids(5);
             m.add_item_ids(300);
         }),
         "0a 03 05 ac 02"},
        {"live room list request", Make<CListRoom>([](CListRoom& m) { m.set_version(2); }), "18 02"},
        {"voting room list request", Empty<CListCommittedRoom>(), ""},
        {"commit reply bag is field 3", Make<SCommitRoom>([](SCommitRoom& m) { m.mutable_bag(); }), "1a 00"},
        {"vote room request", Make<CGetVoteRoom>([](CGetVoteRoom& m) { m.set_version(1); }), "08 01"},
        {"vote record request never carries one",
         Make<CGetVoteRecord>([](CGetVoteRecord& m) { m.set_room_id(12); }), "10 0c"},
        {"negative vote count: ten bytes", Make<SGetVoteRoom>([](SGetVoteRoom& m) { m.set_vote_count(-1); }),
         "10 ff ff ff ff ff ff ff ff ff 01"},
        {"unsigned vote count: five bytes",
         Make<SGetVoteCount>([](SGetVoteCount& m) { m.set_vote_count(4294967295u); }), "08 ff ff ff ff 0f"},
        {"event reward RATING_AD", Make<CEventReward>([](CEventReward& m) { m.set_event_type(RATING_AD); }),
         "08 04"},
        {"event reward BIND_FB", Make<CEventReward>([](CEventReward& m) { m.set_event_type(BIND_FB); }), ""},
        {"debug argument -1", Make<CDebug>([](CDebug& m) { m.set_value(static_cast<std::uint32_t>(-1)); }),
         "10 ff ff ff ff 0f"},
        {"present-day time: six-byte varint",
         Make<SGetShopSale>([](SGetShopSale& m) { m.set_start_time(1700000000000ULL); }),
         "10 80 d0 95 ff bc 31"},
        {"time bundle skips field 5", Make<SGetNormalBundles_TimeBundle>([](SGetNormalBundles_TimeBundle& m) {
             // Tags 20, 32 and 38 are fields 4, 6 and 7.
             m.set_end_time(1);
             m.set_config("c");
             m.set_manual_end(true);
         }),
         "20 01 32 01 63 38 01"},
        {"room level: two-byte tag", Make<Room>([](Room& m) { m.set_room_level(1); }), "80 01 01"},
        {"currency reward has no type on the wire", Make<Reward>([](Reward& m) {
             // CUR is the zero value and so leaves no bytes. A reader must take a missing type as
             // CUR.
             m.set_reward_type(CUR);
             m.set_reward_id(1002);
             m.set_reward_num(5);
         }),
         "10 ea 07 18 05"},
        {"empty bag present in a reply", Make<SGetBag>([](SGetBag& m) { m.mutable_bag(); }), "0a 00"},
        {"-0.0 is not written", Make<Bag>([](Bag& m) { m.set_max_score(-0.0f); }), ""},
        {"-0.0 deep in a map value",
         Make<SListFinishRoom>([](SListFinishRoom& m) { (*m.mutable_room_results())["k"].set_score(-0.0f); }),
         "12 05 0a 01 6b 12 00"},
        {"a NaN is written",
         Make<Bag>([](Bag& m) { m.set_max_score(std::numeric_limits<float>::quiet_NaN()); }),
         "3d 00 00 c0 7f"},
    };
    for (const GoldenCase& c : cases) {
        ExpectGolden(c);
    }
}

TEST(HomeWire, NegativeZeroIsNormalisedOnlyInTheWrittenBytes) {
    SCommitRoom reply;
    reply.mutable_room_record()->set_score(-0.0f);
    std::string generated;
    reply.SerializeToString(&generated);
    // 0a 05 opens the five-byte record, 35 is field 6 as four fixed bytes, and 00 00 00 80 is the
    // sign bit alone in little-endian order.
    EXPECT_EQ(ToHex(generated), "0a 05 35 00 00 00 80");  // what the generated writer alone does

    // The score is gone, but the record stays present with length 0.
    EXPECT_EQ(ToHex(MessageWriter::Serialize(reply)), "0a 00");
    // signbit is needed because -0.0 == 0.0 is true, so a plain comparison could not tell them
    // apart.
    EXPECT_TRUE(std::signbit(reply.room_record().score()));  // the message itself is unchanged

    // Unlike Serialize, this call changes the message in place.
    MessageWriter::NormaliseNegativeZero(reply);
    EXPECT_FALSE(std::signbit(reply.room_record().score()));
    EXPECT_FALSE(MessageWriter::HoldsNegativeZero(reply));
}

TEST(HomeWire, ReadingRules) {
    // Unpacked ids are read in full and written back packed.
    CListItemsByIds ids;
    // The input mixes both forms: 08 05 is a single 5, 0a 01 07 a packed list holding 7, and 08 ac
    // 02 a single 300. Arrival order is kept.
    ASSERT_TRUE(ids.ParseFromString(FromHex("08 05 0a 01 07 08 ac 02")));
    ASSERT_EQ(ids.item_ids_size(), 3);
    EXPECT_EQ(ids.item_ids(2), 300u);
    EXPECT_EQ(HexOf(ids), "0a 04 05 07 ac 02");

    // An unknown number, and a known number with another wire type, are kept after the known fields.
    RoomData data;
    // 10 05 is the unknown field 2. 0d is field 1 sent as four fixed bytes instead of a varint, so
    // room_id stays 0. 1a 00 is one empty item, which is written back first.
    ASSERT_TRUE(data.ParseFromString(FromHex("10 05 0d 01 00 00 00 1a 00")));
    EXPECT_EQ(data.room_id(), 0u);
    EXPECT_EQ(data.room_items_size(), 1);
    EXPECT_EQ(HexOf(data), "1a 00 10 05 0d 01 00 00 00");

    // An unnamed enumeration number is held and written back.
    CEventReward event;
    ASSERT_TRUE(event.ParseFromString(FromHex("08 09")));
    EXPECT_EQ(event.event_type(), 9);
    EXPECT_EQ(HexOf(event), "08 09");

    // Last singular value wins; a second message occurrence merges into the first.
    SGetBag bag;
    // The two bag parts carry cash 1 and gem 2, and merging keeps both. Field 2 then comes as 1
    // and again as 0, so isfirst ends up false.
    ASSERT_TRUE(bag.ParseFromString(FromHex("0a 02 08 01 0a 02 10 02 10 01 10 00")));
    EXPECT_EQ(bag.bag().cash(), 1u);
    EXPECT_EQ(bag.bag().gem(), 2u);
    EXPECT_FALSE(bag.isfirst());

    // Absent stays absent; present with length 0 is an empty message.
    SVote vote;
    ASSERT_TRUE(vote.ParseFromString(""));
    EXPECT_FALSE(vote.has_bag());
    ASSERT_TRUE(vote.ParseFromString(FromHex("0a 00")));
    ASSERT_TRUE(vote.has_bag());
    EXPECT_EQ(vote.bag().cash(), 0u);
}

TEST(HomeWire, PresentDayTimeKeepsAll64Bits) {
    SGetNormalBundles bundles;
    // The value is far above 4294967295, so a 32-bit step anywhere on the way would change it.
    bundles.add_bundle_activities()->set_end_time(1700000000123ULL);
    SGetNormalBundles back;
    ASSERT_TRUE(back.ParseFromString(MessageWriter::Serialize(bundles)));
    EXPECT_EQ(back.bundle_activities(0).end_time(), 1700000000123ULL);
}

}  // namespace

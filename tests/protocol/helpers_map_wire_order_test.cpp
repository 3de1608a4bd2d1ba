/*
 * Checks that MapWireOrder returns protobuf map keys in the order they had in the serialised
 * bytes, which the parsed map itself does not keep. A test parses a reply, gives the same bytes to
 * Record, then asks for the order through Keys or Entries. The lookup names the nested Bag and a
 * field number, although Record was given the outer reply.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "home/home_api.pb.h"
#include "protocol/MapWireOrder.h"

namespace {

using Keys = std::vector<std::string>;

// A reply whose bag entries come on the wire in the given order: one serialised reply per entry,
// concatenated, which the parser merges into one bag.
std::string BagReplyBytes(const std::vector<std::pair<std::string, uint32_t>>& items,
                          const std::string& piggy = "") {
    std::string bytes;
    for (const auto& [key, count] : items) {
        // One entry per message fixes the byte order; a single message with several entries could
        // serialise them in any order.
        SGetBag part;
        (*part.mutable_bag()->mutable_items())[key] = count;
        bytes += part.SerializeAsString();
    }
    if (!piggy.empty()) {
        SGetBag part;
        (*part.mutable_bag()->mutable_piggy_collect())[piggy] = 1;
        bytes += part.SerializeAsString();
    }
    return bytes;
}

std::shared_ptr<SGetBag> Parsed(const std::string& bytes) {
    auto reply = std::make_shared<SGetBag>();
    EXPECT_TRUE(reply->ParseFromString(bytes));
    MapWireOrder::Record(reply, bytes);
    return reply;
}

Keys ItemKeys(const Bag& bag) {
    return MapWireOrder::Keys(bag, Bag::kItemsFieldNumber, bag.items());
}

}  // namespace

TEST(MapWireOrderTest, ASubMessageMapReadsInWireOrderWithARepeatedKeyAtItsFirstPlace) {
    // Key "9" comes first with 1 and again with 4. The parser keeps the last value, while the
    // order keeps the first position.
    const auto reply = Parsed(BagReplyBytes({{"9", 1}, {"20", 2}, {"07", 3}, {"9", 4}, {"1", 5}}, "act"));
    const Bag& bag = reply->bag();
    EXPECT_EQ(ItemKeys(bag), (Keys{"9", "20", "07", "1"}));
    const auto entries = MapWireOrder::Entries(bag, Bag::kItemsFieldNumber, bag.items());
    EXPECT_EQ(entries.front(), (std::pair<std::string, uint32_t>{"9", 4}))
        << "the later value, the first place";
    EXPECT_EQ(MapWireOrder::Keys(bag, Bag::kPiggyCollectFieldNumber, bag.piggy_collect()), Keys{"act"});
}

TEST(MapWireOrderTest, KeysNotOnTheWireFollowInAscendingOrderAndRemovedKeysAreLeftOut) {
    const auto reply = Parsed(BagReplyBytes({{"5", 1}, {"3", 1}, {"4", 1}}));
    Bag& bag = *reply->mutable_bag();
    bag.mutable_items()->erase("3");
    (*bag.mutable_items())["2"] = 1;
    (*bag.mutable_items())["1"] = 1;
    // "5" and "4" keep their wire order without the erased "3"; the added "2" and "1" follow
    // sorted, not in insertion order.
    EXPECT_EQ(ItemKeys(bag), (Keys{"5", "4", "1", "2"}));

    Bag unrecorded;
    for (const char* key : {"c", "a", "b"}) (*unrecorded.mutable_items())[key] = 1;
    EXPECT_EQ(ItemKeys(unrecorded), (Keys{"a", "b", "c"}));
}

TEST(MapWireOrderTest, AReplyParsedAndRecordedAgainReadsInItsNewOrder) {
    auto reply = Parsed(BagReplyBytes({{"2", 1}, {"1", 1}}));
    EXPECT_EQ(ItemKeys(reply->bag()), (Keys{"2", "1"}));
    const std::string bytes = BagReplyBytes({{"1", 1}, {"3", 1}, {"2", 1}});
    ASSERT_TRUE(reply->ParseFromString(bytes));
    MapWireOrder::Record(reply, bytes);
    EXPECT_EQ(ItemKeys(reply->bag()), (Keys{"1", "3", "2"}));
}

TEST(MapWireOrderTest, BrokenBytesKeepWhatCameBeforeTheBreak) {
    std::string bytes = BagReplyBytes({{"6", 1}, {"8", 1}, {"2", 1}});
    const auto reply = std::make_shared<SGetBag>();
    ASSERT_TRUE(reply->ParseFromString(bytes));
    // The last entry ends in 0a 01 32 10 01, so dropping three bytes cuts off its key "2". The
    // reply still holds "2" from the full parse, so it follows the recorded "6" and "8" as an
    // unrecorded key. With no order kept, "2" would come first.
    bytes.resize(bytes.size() - 3);
    MapWireOrder::Record(reply, bytes);
    EXPECT_EQ(ItemKeys(reply->bag()), (Keys{"6", "8", "2"}));
}

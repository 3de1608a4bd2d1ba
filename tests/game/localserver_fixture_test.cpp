#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "platform/assets/FileBytes.h"
#include "platform/crypto/Bytes.h"
#include "platform/json/Json.h"
#include "support/SourceDir.h"

namespace {

engine::json::Json Table(const std::string& name) {
    const auto bytes = engine::FileBytes::Read(SourceDir() / "content/configs" / (name + ".json"));
    EXPECT_TRUE(bytes) << name;
    return engine::json::Parse(std::string(bytes->begin(), bytes->end()));
}

}  // namespace

TEST(LocalServerFixtureTest, TheServersItemsAndNodesAreThoseOfTheShippedTables) {
    const engine::json::Json items = Table("room_item");
    ASSERT_EQ(items.size(), localserver::GameFixture::Items().size());
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = localserver::GameFixture::Items()[i];
        EXPECT_EQ(items[i]["id"].get<uint32_t>(), item.item_id());
        EXPECT_EQ(std::to_string(items[i]["Item_PriceType"].get<int>()), item.item_price_type());
        EXPECT_EQ(items[i]["Item_Price"].get<uint32_t>(), item.item_price());
        EXPECT_EQ(items[i]["Item_Type"].get<uint32_t>(), item.item_type());
        EXPECT_EQ(items[i]["Item_Level"].get<uint32_t>(), item.item_level());
    }
    const engine::json::Json nodes = Table("room_node");
    ASSERT_EQ(nodes.size(), localserver::GameFixture::Nodes().size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const RoomNode& node = localserver::GameFixture::Nodes()[i];
        EXPECT_EQ(nodes[i]["id"].get<uint32_t>(), node.node_id());
        EXPECT_EQ(nodes[i]["Nod_Room_ID"].get<uint32_t>(), node.room_id());
        EXPECT_EQ(nodes[i]["Nod_Type_ItemType"].get<uint32_t>(), node.node_item_type());
        EXPECT_EQ(nodes[i]["Nod_After_ID"].get<uint32_t>(), node.node_after_id());
    }
    const engine::json::Json newUser = Table("newuser")[0];
    const Bag bag = localserver::GameFixture::StartBag();
    EXPECT_EQ(newUser["Cash"].get<uint32_t>(), bag.cash());
    EXPECT_EQ(newUser["Gem"].get<uint32_t>(), bag.gem());
    EXPECT_EQ(newUser["Energy"].get<uint32_t>(), bag.energy());
    EXPECT_EQ(std::to_string(localserver::GameFixture::kGuideRoomId) + ",102",
              newUser["Guide_Room"].get<std::string>());
    const engine::json::Json mix = Table("mixconfig")[0];
    EXPECT_EQ(mix["CashValue"].get<uint32_t>(), localserver::GameFixture::kCashValue);
    EXPECT_EQ(mix["EnergyValue"].get<uint32_t>(), localserver::GameFixture::kEnergyValue);
}

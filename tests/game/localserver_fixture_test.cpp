/*
 * Compares the local server's built-in data in GameFixture with the shipped JSON tables and the
 * fixture models, so that a change to one without the other fails here. The first test goes
 * through the item and node tables row by row, then checks the start balances and the exchange
 * rates. The second loads the room models and looks for each of their nodes among the bones.
 * Tables and models are read straight from SourceDir(), not through the game's own table access.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "platform/assets/FileBytes.h"
#include "platform/assets/Template.h"
#include "platform/crypto/Bytes.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/json/Json.h"
#include "support/EngineFixture.h"
#include "support/SourceDir.h"

namespace {

using localserver::GameFixture;

engine::json::Json Table(const std::string& name) {
    const auto bytes = engine::FileBytes::Read(SourceDir() / "content/configs" / (name + ".json"));
    EXPECT_TRUE(bytes) << name;
    return engine::json::Parse(std::string(bytes->begin(), bytes->end()));
}

// A copy of content/models/<name> for a model path "models/<name>.ab".
engine::Ref<engine::SceneObject> FixtureModel(const std::string& path) {
    // Takes the part between the first slash and the last ".ab": for "models/room.ab" these are at
    // 6 and 11, so 4 characters from 7 give "room", and the file is content/models/room/room.json.
    const std::string name = path.substr(path.find('/') + 1, path.rfind(".ab") - path.find('/') - 1);
    auto model = engine::Template::Load(SourceDir() / "content/models" / name / (name + ".json"));
    EXPECT_TRUE(model) << path;
    // A model that fails to load gives an empty reference, which lets the calling test stop at its
    // own ASSERT.
    return model ? model->Instantiate() : engine::Ref<engine::SceneObject>();
}

// The bone of that name anywhere below `root`.
bool HasBone(const engine::Transform& root, const std::string& name) {
    // Searches depth first and does not compare the name of `root` itself. A transform without
    // children ends the recursion with false.
    for (int i = 0; i < root.ChildCount(); ++i) {
        const engine::Ref<engine::Transform> child = root.GetChild(i);
        if (child->Name() == name || HasBone(*child, name)) return true;
    }
    return false;
}

using LocalServerFixtureTest = EngineFixture;

}  // namespace

TEST_F(LocalServerFixtureTest, TheServersItemsAndNodesAreThoseOfTheShippedTables) {
    const engine::json::Json items = Table("room_item");
    // The sizes must agree before the loop, as one index reads both lists. This also means that
    // the fixture has to keep the rows in the table's order.
    ASSERT_EQ(items.size(), GameFixture::Items().size());
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = GameFixture::Items()[i];
        EXPECT_EQ(items[i]["id"].get<uint32_t>(), item.item_id());
        EXPECT_EQ(items[i]["Item_Name"].get<std::string>(), item.item_name());
        // The price type is a number in the table but a text in the message, so the number is
        // turned into text for the comparison.
        EXPECT_EQ(std::to_string(items[i]["Item_PriceType"].get<int>()), item.item_price_type());
        EXPECT_EQ(items[i]["Item_Price"].get<uint32_t>(), item.item_price());
        EXPECT_EQ(items[i]["Item_Type"].get<uint32_t>(), item.item_type());
        EXPECT_EQ(items[i]["Item_Level"].get<uint32_t>(), item.item_level());
        EXPECT_EQ(items[i]["Item_2DRes"].get<std::string>(), item.thumbnail_url());
        EXPECT_EQ(items[i]["Item_3DRes"].get<std::string>(), item.resource_url());
    }
    const engine::json::Json nodes = Table("room_node");
    ASSERT_EQ(nodes.size(), GameFixture::Nodes().size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const RoomNode& node = GameFixture::Nodes()[i];
        EXPECT_EQ(nodes[i]["id"].get<uint32_t>(), node.node_id());
        EXPECT_EQ(nodes[i]["Nod_Room_ID"].get<uint32_t>(), node.room_id());
        EXPECT_EQ(nodes[i]["Nod_Type"].get<uint32_t>(), node.node_type());
        EXPECT_EQ(nodes[i]["Nod_Name"].get<std::string>(), node.node_name());
        EXPECT_EQ(nodes[i]["Nod_Type_ItemType"].get<uint32_t>(), node.node_item_type());
        EXPECT_EQ(nodes[i]["Nod_After_ID"].get<uint32_t>(), node.node_after_id());
        EXPECT_EQ(nodes[i]["Nod_Effect"].get<uint32_t>(), node.node_effect_id());
    }
    const engine::json::Json newUser = Table("newuser")[0];
    const Bag bag = GameFixture::StartBag();
    EXPECT_EQ(newUser["Cash"].get<uint32_t>(), bag.cash());
    EXPECT_EQ(newUser["Gem"].get<uint32_t>(), bag.gem());
    EXPECT_EQ(newUser["Energy"].get<uint32_t>(), bag.energy());
    // Compared as one text, so even a blank after the comma in the table would fail.
    EXPECT_EQ(std::to_string(GameFixture::kGuideRoomId) + ",102", newUser["Guide_Room"].get<std::string>());
    const engine::json::Json mix = Table("mixconfig")[0];
    EXPECT_EQ(mix["CashValue"].get<uint32_t>(), GameFixture::kCashValue);
    EXPECT_EQ(mix["EnergyValue"].get<uint32_t>(), GameFixture::kEnergyValue);
}

// Every node of the model rooms is a bone of the room model, or of the model of the item that carries it.
TEST_F(LocalServerFixtureTest, TheModelRoomsNodesAreBonesOfTheFixtureModels) {
    const engine::Ref<engine::SceneObject> table = FixtureModel(GameFixture::FindItem(GameFixture::kTableItemId)->resource_url());
    ASSERT_TRUE(table);
    // Only the loading of this model is checked; no node is looked up in it below.
    ASSERT_TRUE(FixtureModel(GameFixture::FindItem(GameFixture::kVaseItemId)->resource_url()));
    // The expected node counts keep the loop from passing with no work done: if no node named the
    // room, not a single bone would be checked.
    const std::pair<uint32_t, int> rooms[] = {
        {GameFixture::kModelRoomId, 3}, {GameFixture::kSecondModelRoomId, 3}, {GameFixture::kDecoratingRoomId, 5}};
    for (const auto& [roomId, nodeCount] : rooms) {
        const auto room = GameFixture::FindRoom(roomId);
        ASSERT_TRUE(room);
        const engine::Ref<engine::SceneObject> model = FixtureModel(room->resource_full_url());
        ASSERT_TRUE(model);
        int nodes = 0;
        for (const RoomNode& node : GameFixture::Nodes()) {
            if (node.room_id() != roomId) continue;
            ++nodes;
            // A node with node_after_id 0 hangs on the room itself. Any other value is looked up
            // in the table's model, so a node of these rooms carried by another item would need
            // its own model here.
            const engine::Transform& carrier = node.node_after_id() == 0 ? *model->GetTransform() : *table->GetTransform();
            EXPECT_TRUE(HasBone(carrier, node.node_name())) << node.node_id();
        }
        EXPECT_EQ(nodes, nodeCount) << roomId;
    }
}

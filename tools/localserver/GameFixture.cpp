/*
 * Builds the fixed game data in code and answers lookups on it. The item, node and room tables are
 * function-local statics, built on first use and then shared by reference for the rest of the
 * program. The Find functions scan their table and return a copy, or nothing for an unknown id, so
 * callers may change what they get. Bags and rewards are made afresh on each call. Rooms and nodes
 * are separate tables tied together only by the room id each node carries, so both must be kept in
 * step.
 */
#include "GameFixture.h"

#include <iterator>
#include <string>

namespace localserver {

namespace {

Item MakeItem(uint32_t id, const char* name, uint32_t type, uint32_t priceType, uint32_t price,
              uint32_t level, const char* model, const char* thumbnail) {
    Item item;
    item.set_item_id(id);
    item.set_item_name(name);
    item.set_item_type(type);
    // The price type is the id of the currency paid in, held as text in the message: 1002 is
    // stored as "1002".
    item.set_item_price_type(std::to_string(priceType));
    item.set_item_price(price);
    item.set_item_times(1);
    item.set_item_level(level);
    item.set_resource_url(model);
    item.set_resource_full_url(model);
    item.set_thumbnail_url(thumbnail);
    item.set_thumbnail_full_url(thumbnail);
    return item;
}

// `after` is the id of the node this one depends on and `effect` the id of the node that pushes
// it; 0 means there is none.
RoomNode MakeNode(uint32_t id, uint32_t roomId, uint32_t type, const char* name, uint32_t itemType,
                  uint32_t after, uint32_t effect = 0) {
    RoomNode node;
    node.set_node_id(id);
    node.set_room_id(roomId);
    node.set_node_type(type);
    node.set_node_name(name);
    node.set_node_item_type(itemType);
    node.set_node_after_id(after);
    node.set_node_effect_id(effect);
    return node;
}

// A plain room (no closing time) on a content model: its nodes are at the model's bones, the camera in
// front of them.
Room MakeRoom(uint32_t id, const char* name, uint32_t level, const char* model) {
    Room room;
    room.set_room_id(id);
    room.set_room_name(name);
    room.set_room_act_type("0");
    room.set_room_level(level);
    room.set_resource_url(model);
    room.set_resource_full_url(model);
    room.set_room_camera("0,1.6,-3;10,0,0");
    return room;
}

Room MakeModelRoom(uint32_t id, const char* name) { return MakeRoom(id, name, 1, GameFixture::kRoomModel); }

// The nodes of a room on the fixture model: the table's node, the node on the table's top that it carries,
// and the stool's node that the table pushes.
std::vector<RoomNode> ModelRoomNodes(uint32_t roomId) {
    // Node ids derive from the room id, which keeps them distinct between rooms sharing the model:
    // room 12 gets 1201, 1202 and 1203, room 13 gets 1301 to 1303. The second node names the table
    // as its `after`, the third as its `effect`.
    const uint32_t table = roomId * 100 + 1;
    return {MakeNode(table, roomId, 1, "node_table", 2, 0), MakeNode(table + 1, roomId, 2, "table_top", 3, table),
            MakeNode(table + 2, roomId, 2, "node_stool", 3, 0, table)};
}

Room MakeDecoratingRoom() {
    Room room = MakeModelRoom(GameFixture::kDecoratingRoomId, "Reading corner");
    // Both addresses set by MakeModelRoom are replaced; changing just one would leave the room
    // pointing at two different models.
    room.set_resource_url(GameFixture::kDecoratingRoomModel);
    room.set_resource_full_url(GameFixture::kDecoratingRoomModel);
    Room::Cost& cost = *room.add_room_cost();
    cost.set_cost_id(GameFixture::kEnergyId);
    cost.set_cost_num(GameFixture::kDecoratingRoomCost);
    return room;
}

std::vector<RoomNode> DecoratingRoomNodes() {
    const uint32_t room = GameFixture::kDecoratingRoomId;
    // Gives ids 1401 to 1405 for room 14. The first three are of type 1 (necessary), the last two
    // of type 2 (optional), and only 1405 depends on another node, the table's 1401.
    const uint32_t table = room * 100 + 1;
    return {MakeNode(table, room, 1, "node_table", 2, 0), MakeNode(table + 1, room, 1, "node_shelf_left", 3, 0),
            MakeNode(table + 2, room, 1, "node_shelf_right", 3, 0), MakeNode(table + 3, room, 2, "node_stool", 3, 0),
            MakeNode(table + 4, room, 2, "table_top", 3, table)};
}

// Builds a reward paid in a currency; `id` is one of the currency ids 1001 to 1003, not an item
// id.
Reward Currency(uint32_t id, uint32_t count) {
    Reward reward;
    reward.set_reward_type(CUR);
    reward.set_reward_id(id);
    reward.set_reward_num(count);
    return reward;
}

// The room with its one cost entry of 0 energy.
Room Free(Room room) {
    // The zero cost is an explicit entry, so a free room still has one cost row, unlike a room
    // straight from MakeRoom, which has none.
    Room::Cost& cost = *room.add_room_cost();
    cost.set_cost_id(GameFixture::kEnergyId);
    cost.set_cost_num(0);
    return room;
}

// The room with an entry cost and a reward, both in currencies.
Room WithEntry(Room room, uint32_t costId, uint32_t costNum, const Reward& reward) {
    Room::Cost& cost = *room.add_room_cost();
    cost.set_cost_id(costId);
    cost.set_cost_num(costNum);
    *room.add_room_reward() = reward;
    return room;
}

}  // namespace

const std::vector<Item>& GameFixture::Items() {
    // Columns after the name are item type, currency of the price, price, level, model and
    // thumbnail. The blue vase, for example, costs 7 of currency 1001 at level 1.
    static const std::vector<Item> items{
        MakeItem(10001, "Grey sofa", 1, 1002, 800, 1, "models/item_sofa.ab", "ui_item_sofa_grey"),
        MakeItem(10002, "Leather sofa", 1, 1003, 40, 3, "models/item_sofa.ab", "ui_item_sofa_leather"),
        MakeItem(20001, "Oak table", 2, 1002, 500, 1, "models/item_table.ab", "ui_item_table_oak"),
        MakeItem(30001, "Floor lamp", 3, 1002, 300, 1, "models/item_lamp.ab", "ui_item_lamp_floor"),
        MakeItem(40001, "Striped rug", 4, 1003, 15, 2, "models/item_rug.ab", "ui_item_rug_striped"),
        MakeItem(kTableItemId, "Square table", 2, 1002, 50, 1, "models/item_table.ab", "ui_item_table_square"),
        MakeItem(kVaseItemId, "Blue vase", 3, 1001, 7, 1, "models/item_vase.ab", "ui_item_vase_blue"),
    };
    return items;
}

const std::vector<RoomNode>& GameFixture::Nodes() {
    // The lambda runs once, when the static is initialised, so the table can be assembled in steps
    // and still be const. The handwritten rows come first, then three nodes each for rooms 12 and
    // 13, then five for room 14.
    static const std::vector<RoomNode> nodes = [] {
        std::vector<RoomNode> all{
            MakeNode(10101, 101, 1, "Sofa", 1, 0),        MakeNode(10102, 101, 1, "Table", 2, 10101),
            MakeNode(10103, 101, 2, "Lamp", 3, 10102),    MakeNode(10104, 101, 2, "Armchair", 1, 0),
            MakeNode(10105, 101, 2, "SideTable", 2, 0), MakeNode(kSecondGuideRoomNodeId, kSecondGuideRoomId, 1, "Rug", 4, 0),
            MakeNode(kSecondGuideRoomNodeId + 1, kSecondGuideRoomId, 2, "Lamp", 3, 0),
            MakeNode(10301, 103, 1, "Sofa", 1, 0),
        };
        for (const uint32_t room : {kModelRoomId, kSecondModelRoomId}) {
            for (RoomNode& node : ModelRoomNodes(room)) all.push_back(std::move(node));
        }
        for (RoomNode& node : DecoratingRoomNodes()) all.push_back(std::move(node));
        return all;
    }();
    return nodes;
}

const std::vector<Room>& GameFixture::Rooms() {
    // The list order is 101, 102, 12, 103, 13, 14. Rooms 103 and 13 carry no cost entry at all,
    // while 101 and 102 carry one of 0 energy.
    static const std::vector<Room> rooms{
        Free(MakeRoom(kGuideRoomId, "Living room", 0, "models/room_living.ab")),
        Free(MakeRoom(kSecondGuideRoomId, "Bedroom", 1, "models/room_bedroom.ab")),
        WithEntry(MakeModelRoom(kModelRoomId, "Dining room"), kEnergyId, 5, Currency(kCashId, 100)),
        MakeRoom(kRatingGuideRoomId, "Study", 3, "models/room_study.ab"), MakeModelRoom(kSecondModelRoomId, "Guest room"),
        MakeDecoratingRoom()};
    return rooms;
}

uint32_t GameFixture::ItemExp(uint32_t itemId) {
    switch (itemId) {
        case 10001: return 30;
        case 20001: return 15;
        case 30001: return 30;
        case 40001: return 30;
        case kTableItemId: return 10;
        case kVaseItemId: return 20;
        // Takes in the leather sofa (10002) as well as ids outside the catalogue, so an unknown
        // item still earns 5.
        default: return 5;
    }
}

Room GameFixture::PastRoom() {
    // Built on each call and kept out of Rooms(), so FindRoom gives nothing for its id.
    Room room = MakeModelRoom(kPastRoomId, "Attic");
    room.set_room_des("A room under the roof");
    return room;
}

std::optional<Room> GameFixture::FindRoom(uint32_t roomId) {
    for (const Room& room : Rooms()) {
        if (room.room_id() == roomId) return room;
    }
    return std::nullopt;
}

std::optional<Item> GameFixture::FindItem(uint32_t itemId) {
    for (const Item& item : Items()) {
        if (item.item_id() == itemId) return item;
    }
    return std::nullopt;
}

std::optional<GameFixture::GemPack> GameFixture::FindGemPack(uint32_t id) {
    // Each row is id, currency, amount and price: pack 2 is 3000 of currency 1002 at a price of
    // 50.
    static const GemPack packs[] = {
        {1, 1002, 500, 10}, {2, 1002, 3000, 50}, {3, 1001, 10, 5}, {4, 1001, 60, 25}};
    for (const GemPack& pack : packs) {
        if (pack.id == id) return pack;
    }
    return std::nullopt;
}

Bag GameFixture::StartBag() {
    // Experience and items are left unset, so a new player starts with 0 experience, the total of
    // level 1, and an empty bag.
    Bag bag;
    bag.set_cash(1000);
    bag.set_gem(20);
    bag.set_energy(20);
    bag.set_player_name("Player");
    return bag;
}

std::vector<Reward> GameFixture::LevelRewards(uint32_t level) {
    // Level 3, for example, gives 15 of currency 1003 and 300 of currency 1002, gems first.
    return {Currency(1003, 5 * level), Currency(1002, 100 * level)};
}

std::optional<uint32_t> GameFixture::LevelExp(uint32_t level) {
    static constexpr uint32_t kTotals[] = {0, 100, 300, 600, 1000, 1500, 2100, 2800, 3600, 4500};
    // Level 0 is turned away before the subtraction below, which would wrap around on an unsigned
    // value. The upper bound follows the table's size, so adding a total extends the range by
    // itself.
    if (level < 1 || level > std::size(kTotals)) return std::nullopt;
    // Totals are cumulative from the start, not per step: level 4 gives 600, which is 300 more
    // than level 3.
    return kTotals[level - 1];
}

}  // namespace localserver

#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "home/home_common.pb.h"

namespace localserver {

// The game data every player starts from, consistent with content/configs: the items of room_item.json,
// the nodes of room_node.json, the tutorial rooms 101 and 102 of newuser.json (both free: one cost entry of
// 0 energy) and its rating-guide room 103, the live rooms 102, 12 (5 energy to enter, 100 cash of reward),
// 103, 13 and 14 in that order, the new player's balances of newuser.json, the conversion rates of
// mixconfig.json, the gem packs of game_shop.json and the level rewards of user_level.json.
class GameFixture {
public:
    static constexpr uint32_t kGuideRoomId = 101;
    // The second tutorial room: the rug's node, which its bubble guide names, and an optional node for a
    // lamp (the next id), which its submit button waits for.
    static constexpr uint32_t kSecondGuideRoomId = 102;
    static constexpr uint32_t kSecondGuideRoomNodeId = 20101;
    static constexpr uint32_t kRatingGuideRoomId = 103;
    static constexpr uint32_t kCashValue = 2;
    static constexpr uint32_t kEnergyValue = 3;
    static constexpr uint32_t kUnitsPerPurchase = 5;
    // Rooms 12 and 13 are on the model of content/models/room_nodes, whose bones carry their node boxes;
    // the table (100) and the vase (200) on content/models/item_table and item_vase. The model paths are
    // relative to the dynamic-resource folder of the resource server.
    static constexpr uint32_t kModelRoomId = 12;
    static constexpr uint32_t kSecondModelRoomId = 13;
    static constexpr uint32_t kTableItemId = 100;
    // A room whose rating is over (RoomService::AddPastRoom): the player's design of it scored 4.75.
    static constexpr uint32_t kPastRoomId = 15;
    static constexpr float kPastRoomScore = 4.75f;
    static constexpr uint32_t kVaseItemId = 200;
    static constexpr const char* kRoomModel = "models/room_nodes.ab";
    static constexpr uint32_t kEnergyId = 1001;
    static constexpr uint32_t kCashId = 1002;
    static constexpr uint32_t kGemId = 1003;
    // Room 14, the decorating room, on content/models/room_deco: the necessary nodes 1401 (the table's,
    // item type 2), 1402 and 1403 (item type 3 on the shelves), the optional node 1404 (the stool's) and
    // the optional node 1405 on the table's top, which hangs on node 1401. Entering it costs 5 energy.
    static constexpr uint32_t kDecoratingRoomId = 14;
    static constexpr uint32_t kDecoratingRoomCost = 5;
    static constexpr const char* kDecoratingRoomModel = "models/room_deco.ab";

    struct GemPack {
        uint32_t id;
        uint32_t curId;
        uint32_t amount;
        uint32_t price;
    };

    static const std::vector<Item>& Items();
    static const std::vector<RoomNode>& Nodes();
    static const std::vector<Room>& Rooms();
    static std::optional<Room> FindRoom(uint32_t roomId);
    // The past room; it is in no live list.
    static Room PastRoom();
    static std::optional<Item> FindItem(uint32_t itemId);
    // The experience an item placed in a committed design earns: the grey sofa 30, the oak table 15, the
    // floor lamp 30, the striped rug 30, the square table 10, the vase 20, any other item 5. So the first
    // tutorial design (two sofas, two tables, a lamp) earns 120, enough for level 2, and the second (the
    // rug and the lamp) 60, short of level 3.
    static uint32_t ItemExp(uint32_t itemId);
    static std::optional<GemPack> FindGemPack(uint32_t id);
    static Bag StartBag();
    // The award of reaching a level: 5 gems and 100 cash per level.
    static std::vector<Reward> LevelRewards(uint32_t level);
    // The total experience of a level of user_level.json (levels 1 to 10); none for another level.
    static std::optional<uint32_t> LevelExp(uint32_t level);
};

}  // namespace localserver

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The game state the analytics builders read, from the game layer above, which installs the readers at
// start-up. A reader that is not installed reads as no game: zero values, no room, no item, no node.
// Main thread only.
class BIGameState {
public:
    struct Player {
        uint32_t level = 0;
        uint64_t exp = 0;
        std::string name;
        int64_t gem = 0;
        int64_t cash = 0;
        int64_t energy = 0;
        float averageRating = 0.0f;
        float maxScore = 0.0f;
    };

    struct Readers {
        std::function<Player()> player{};
        // Voting plus past rooms; 0 while either list has not come.
        std::function<int32_t()> committedRoomCount{};
        // A cached room's room_act_type; nullopt when the room is not cached.
        std::function<std::optional<std::string>(uint32_t roomId)> roomActType{};
        // A catalogue item's item type; nullopt when the catalogue lacks it.
        std::function<std::optional<int32_t>(int32_t itemId)> itemType{};
        // The node type of a node of the loaded room (1 mandatory, 2 optional); nullopt without one.
        std::function<std::optional<int32_t>(int32_t nodeId)> nodeType{};
    };

    static void Install(Readers readers);

    static Player ReadPlayer();
    static int32_t CommittedRoomCount();
    static std::optional<std::string> RoomActType(uint32_t roomId);
    static std::optional<int32_t> ItemType(int32_t itemId);
    static std::optional<int32_t> NodeType(int32_t nodeId);
};

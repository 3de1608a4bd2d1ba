#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "game/RoomManager.h"
#include "home/home_api.pb.h"

// The player's uncommitted room records as the server keeps them, by room id; a newer record of a room
// replaces the older. The room model places a room's record again when the room is entered. Lives for the
// whole run. Main thread only.
class DecoratingRoomManager {
public:
    struct RecordItem {
        uint32_t nodeId = 0;
        uint32_t itemTid = 0;

        bool operator==(const RecordItem&) const = default;
    };

    struct Record {
        uint32_t roomId = 0;
        // None when there are no items.
        std::optional<std::vector<RecordItem>> nodeItems;

        Record() = default;
        explicit Record(const UncommittedRoomRecord& record);
        Record(uint32_t roomId, const RoomManager::ItemDataMap& items);
    };

    static DecoratingRoomManager& Instance();

    // The save acknowledgement; nothing to keep.
    void OnRoomSaved(const SSaveRoom&) {}
    // Files the reply's record under its room id; a null reply or one without a record changes nothing.
    void OnGetRoomRecord(const std::shared_ptr<SGetRoomRecord>& reply);
    // Null when none was filed.
    const Record* GetRecord(uint32_t roomId) const;
    void Forget(uint32_t roomId) { _records.erase(roomId); }

private:
    std::unordered_map<uint32_t, Record> _records;
};

#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "home/home_api.pb.h"

// The player's uncommitted room records as the server keeps them, by room id. Main thread only.
class DecoratingRoomManager {
public:
    static DecoratingRoomManager& Instance();

    // The save acknowledgement; nothing to keep.
    void OnRoomSaved(const SSaveRoom&) {}
    // Keeps the reply's record under its room id, replacing an older one; nothing without a record.
    void OnGetRoomRecord(const std::shared_ptr<SGetRoomRecord>& reply);
    std::shared_ptr<UncommittedRoomRecord> GetRoomRecord(uint32_t roomId) const;

private:
    std::unordered_map<uint32_t, std::shared_ptr<UncommittedRoomRecord>> _records;
};

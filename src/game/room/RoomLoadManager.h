#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "game/room/RoomLoadingSystem.h"

// The loading bar of every room that someone showed or loaded, by room id. Whoever needs a bar adds it;
// bars are never removed. Lives for the whole run. Main thread only.
class RoomLoadManager {
public:
    static RoomLoadManager& Instance();

    std::map<uint32_t, std::shared_ptr<RoomLoadingSystem>> DicRoomLoadingSystem;

    // The room's bar, added (with its RoomId set) when there is none.
    RoomLoadingSystem& GetOrAdd(uint32_t roomId);
    // Advances every bar once.
    void Update();
};

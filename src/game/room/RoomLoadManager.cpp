/*
 * Hands out one shared bar per room id, made on first request, and steps them all from a single
 * Update.
 */
#include "game/room/RoomLoadManager.h"

#include <vector>

RoomLoadManager& RoomLoadManager::Instance() {
    static RoomLoadManager _instance;
    return _instance;
}

RoomLoadingSystem& RoomLoadManager::GetOrAdd(uint32_t roomId) {
    // The lookup itself inserts a null entry for a new id; the reference lets the code below fill
    // it in place.
    std::shared_ptr<RoomLoadingSystem>& bar = DicRoomLoadingSystem[roomId];
    if (!bar) {
        bar = std::make_shared<RoomLoadingSystem>();
        bar->RoomId = roomId;
    }
    return *bar;
}

void RoomLoadManager::Update() {
    // A bar's listener may add a bar.
    std::vector<std::shared_ptr<RoomLoadingSystem>> bars;
    bars.reserve(DicRoomLoadingSystem.size());
    for (const auto& [roomId, bar] : DicRoomLoadingSystem) bars.push_back(bar);
    for (const auto& bar : bars) bar->Update();
}

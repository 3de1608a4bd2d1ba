/*
 * Reduces a room's items to plain node and item id pairs, whether they come from a server record
 * or from the room's live item map, and keeps the server's records by room id. GetRecord hands out
 * a pointer into that map, so a later reply for the same room changes what it points at and Forget
 * ends its life.
 */
#include "game/room/DecoratingRoomManager.h"

DecoratingRoomManager::Record::Record(const UncommittedRoomRecord& record) : roomId(record.room_id()) {
    if (record.room_items_size() == 0) return;
    // Created only past the empty check, so both constructors express "no items" as nullopt, never
    // as an empty vector.
    nodeItems.emplace();
    for (const auto& item : record.room_items()) nodeItems->push_back({item.node_id(), item.item_id()});
}

DecoratingRoomManager::Record::Record(uint32_t roomId, const RoomManager::ItemDataMap& items) : roomId(roomId) {
    if (items.empty()) return;
    nodeItems.emplace();
    for (const auto& [nodeId, item] : items) {
        nodeItems->push_back({static_cast<uint32_t>(item->nodeId), static_cast<uint32_t>(item->itemTId)});
    }
}

DecoratingRoomManager& DecoratingRoomManager::Instance() {
    static DecoratingRoomManager s_instance;
    return s_instance;
}

void DecoratingRoomManager::OnGetRoomRecord(const std::shared_ptr<SGetRoomRecord>& reply) {
    if (!reply || !reply->has_room_record()) return;
    const UncommittedRoomRecord& record = reply->room_record();
    _records.insert_or_assign(record.room_id(), Record(record));
}

const DecoratingRoomManager::Record* DecoratingRoomManager::GetRecord(uint32_t roomId) const {
    const auto found = _records.find(roomId);
    return found == _records.end() ? nullptr : &found->second;
}

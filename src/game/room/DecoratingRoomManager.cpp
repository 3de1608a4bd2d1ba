#include "game/room/DecoratingRoomManager.h"

DecoratingRoomManager& DecoratingRoomManager::Instance() {
    static DecoratingRoomManager s_instance;
    return s_instance;
}

void DecoratingRoomManager::OnGetRoomRecord(const std::shared_ptr<SGetRoomRecord>& reply) {
    if (!reply || !reply->has_room_record()) return;
    const std::shared_ptr<UncommittedRoomRecord> record(reply, reply->mutable_room_record());
    _records.insert_or_assign(record->room_id(), record);
}

std::shared_ptr<UncommittedRoomRecord> DecoratingRoomManager::GetRoomRecord(uint32_t roomId) const {
    const auto found = _records.find(roomId);
    return found == _records.end() ? nullptr : found->second;
}

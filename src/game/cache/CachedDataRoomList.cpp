/*
 * Keeps the server's rooms in one map by id, with the live, voting and past lists sharing the same
 * room objects. Commits and expiry move rooms between lists, and the locked ids are a snapshot
 * taken from the live list at the player's level of that moment.
 */
#include "game/cache/CachedDataRoomList.h"

#include <algorithm>

#include "game/player/UserData.h"

CachedDataRoomList& CachedDataRoomList::Instance() {
    static CachedDataRoomList s_instance;
    return s_instance;
}

void CachedDataRoomList::SetListRoomData(const RoomListPtr& listRoom) {
    if (!listRoom) return;
    for (const RoomPtr& room : *listRoom) {
        if (room) _dicAllRooms.try_emplace(room->room_id(), room);
    }
}

void CachedDataRoomList::_ReplaceInMap(const RoomListPtr& listRoom) {
    if (!listRoom) return;
    for (const RoomPtr& room : *listRoom) {
        if (room) _dicAllRooms.insert_or_assign(room->room_id(), room);
    }
}

CachedDataRoomList::RoomPtr CachedDataRoomList::GetRoomData(uint32_t id) const {
    const auto found = _dicAllRooms.find(id);
    return found == _dicAllRooms.end() ? nullptr : found->second;
}

// Erases the first match only. The list is shared, so whoever holds the pointer from a getter sees
// the room go.
void CachedDataRoomList::_RemoveFromList(const RoomListPtr& list, uint32_t roomId) {
    if (!list) return;
    const auto found = std::find_if(list->begin(), list->end(), [roomId](const RoomPtr& room) {
        return room && room->room_id() == roomId;
    });
    if (found != list->end()) list->erase(found);
}

void CachedDataRoomList::RoomCommitResetData(const RoomRecord* roomRecord) {
    if (roomRecord && _dicAllRooms.contains(roomRecord->room_id()))
        _RemoveFromList(_listLiveRoom, roomRecord->room_id());
}

void CachedDataRoomList::RemoveRoomFromLiveRoomList(uint32_t roomId) {
    // An id the map lacks leaves the live list alone too.
    if (!_dicAllRooms.contains(roomId)) return;
    _RemoveFromList(_listLiveRoom, roomId);
    _dicAllRooms.erase(roomId);
}

void CachedDataRoomList::GuideRoomCommitResetData(const RoomRecord* roomRecord) {
    if (!roomRecord) return;
    const RoomPtr room = GetRoomData(roomRecord->room_id());
    if (!room) return;
    // The tutorial may be committed before any past list has arrived; a later reply replaces this
    // list.
    if (!_listPastRoom) _listPastRoom = std::make_shared<RoomList>();
    _listPastRoom->push_back(room);
}

int32_t CachedDataRoomList::GetCommittedRoomCount() const {
    if (!_listVotingRoom || !_listPastRoom) return 0;
    return static_cast<int32_t>(_listVotingRoom->size() + _listPastRoom->size());
}

// At level 5 a room of level 6 is locked and one of level 5 is not.
void CachedDataRoomList::SetListLockedRoomId() {
    _listLockedRoomId.clear();
    if (!_listLiveRoom) return;
    const uint32_t level = UserData::Registered().Level();
    for (const RoomPtr& room : *_listLiveRoom) {
        if (room && room->room_level() > level) _listLockedRoomId.push_back(room->room_id());
    }
}

// True while the id is in the locked list, even if the level has risen since;
// RemoveAllUnlockingRoom must run first.
bool CachedDataRoomList::isUnLockingRoom(uint32_t roomId) const {
    return std::find(_listLockedRoomId.begin(), _listLockedRoomId.end(), roomId) != _listLockedRoomId.end();
}

void CachedDataRoomList::RemoveAllUnlockingRoom() {
    const uint32_t level = UserData::Registered().Level();
    // Going backwards keeps the unvisited indexes valid after an erase, and an empty list ends at
    // once.
    for (size_t i = _listLockedRoomId.size(); i-- > 0;) {
        const RoomPtr room = GetRoomData(_listLockedRoomId[i]);
        if (room && room->room_level() <= level) _listLockedRoomId.erase(_listLockedRoomId.begin() + i);
    }
}

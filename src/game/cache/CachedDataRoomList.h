#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "home/home_api.pb.h"
#include "home/home_common.pb.h"

// The rooms the server has sent: every room by id, and the live, voting and past lists of the room-list
// screen (none until their first reply). Rooms are the replies' own messages. A list reply replaces the
// map's message of each of its rooms; the tutorial and vote rooms only add ids the map lacks. Lists
// lose rooms by room id. Lives for the whole run. Main thread only.
class CachedDataRoomList {
public:
    using RoomPtr = std::shared_ptr<Room>;
    using RoomList = std::vector<RoomPtr>;
    using RoomListPtr = std::shared_ptr<RoomList>;
    using RoomMap = std::unordered_map<uint32_t, RoomPtr>;

    static CachedDataRoomList& Instance();

    RoomMap& DicAllRooms() { return _dicAllRooms; }

    // Adds each room whose id the map lacks; a null list is ignored.
    void SetListRoomData(const RoomListPtr& listRoom);
    // T names the request the list answers: CListRoom (live), CListCommittedRoom (voting) or
    // CListFinishRoom (past). The given list, null included, becomes that list; its rooms then replace
    // or join the map's.
    template <class T>
    void SetListRoomData(const RoomListPtr& listRoom);

    const RoomListPtr& GetLiveRoomDataList() const { return _listLiveRoom; }
    const RoomListPtr& GetVotingRoomDataList() const { return _listVotingRoom; }
    const RoomListPtr& GetPastRoomDataList() const { return _listPastRoom; }
    RoomPtr GetRoomData(uint32_t id) const;

    // After a commit: the record's room leaves the live list (the map keeps it).
    void RoomCommitResetData(const RoomRecord* roomRecord);
    // A live room whose time ran out: it leaves the live list and the map.
    void RemoveRoomFromLiveRoomList(uint32_t roomId);
    // After the tutorial commit: the record's room joins the past list.
    void GuideRoomCommitResetData(const RoomRecord* roomRecord);
    // Voting plus past rooms; 0 while either list is none.
    int32_t GetCommittedRoomCount() const;

    // Takes the ids of the live rooms above the player's level, in list order.
    void SetListLockedRoomId();
    bool isUnLockingRoom(uint32_t roomId) const;
    // Drops, from the last to the first, every locked id whose room the player's level now reaches; an id
    // whose room left the map stays.
    void RemoveAllUnlockingRoom();
    const std::vector<uint32_t>& ListLockedRoomId() const { return _listLockedRoomId; }

private:
    void _ReplaceInMap(const RoomListPtr& listRoom);
    static void _RemoveFromList(const RoomListPtr& list, uint32_t roomId);

    RoomMap _dicAllRooms;
    RoomListPtr _listLiveRoom;
    RoomListPtr _listVotingRoom;
    RoomListPtr _listPastRoom;
    std::vector<uint32_t> _listLockedRoomId;
};

template <class T>
void CachedDataRoomList::SetListRoomData(const RoomListPtr& listRoom) {
    if constexpr (std::is_same_v<T, CListRoom>) {
        _listLiveRoom = listRoom;
    } else if constexpr (std::is_same_v<T, CListCommittedRoom>) {
        _listVotingRoom = listRoom;
    } else if constexpr (std::is_same_v<T, CListFinishRoom>) {
        _listPastRoom = listRoom;
    }
    _ReplaceInMap(listRoom);
}

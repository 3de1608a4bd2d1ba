#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "BagService.h"
#include "PlayerDocuments.h"
#include "ServerHandler.h"
#include "home/home_common.pb.h"

namespace localserver {

// The players' rooms: the tutorial room and its commit, the live, voting and past lists (the fixture's
// live rooms to begin with), node configurations, saved rooms and commits. A commit needs every item that
// was not placed through an advert in the bag; it records the design and moves the room from live to
// voting. The public members are thread-safe.
class RoomService {
public:
    static constexpr uint32_t kCommitExp = 100;
    static constexpr uint32_t kCommitCash = 200;

    RoomService(PlayerDocuments& documents, BagService& bags);

    void AddHandlers(HandlerTable& handlers);

    // Adds a room to the player's live list.
    void AddLiveRoom(int64_t playerId, const Room& room);
    std::vector<Room> LiveRooms(int64_t playerId);
    std::vector<Room> VotingRooms(int64_t playerId);
    // The designs the player's commits recorded, in commit order.
    std::vector<RoomDetail> Designs(int64_t playerId);

private:
    HandlerOutcome GetGuideRoom(const HandlerCall& call);
    HandlerOutcome CommitGuideRoom(const HandlerCall& call);
    HandlerOutcome ListRoom(const HandlerCall& call);
    HandlerOutcome ListCommittedRoom(const HandlerCall& call);
    HandlerOutcome ListFinishRoom(const HandlerCall& call);
    HandlerOutcome RoomNodes(const HandlerCall& call);
    HandlerOutcome NodeList(const HandlerCall& call);
    HandlerOutcome SaveRoom(const HandlerCall& call);
    HandlerOutcome RoomRecordOf(const HandlerCall& call);
    HandlerOutcome CommitRoom(const HandlerCall& call);

    template <class List>
    List _ListOf(int64_t playerId, const char* kind);
    // The design of a commit, with the commit's reward added to the bag.
    RoomRecord _RecordDesign(int64_t playerId, const RoomData& data, Bag& bag);

    PlayerDocuments& _documents;
    BagService& _bags;
    std::mutex _mutex;
};

}  // namespace localserver

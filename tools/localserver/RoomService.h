#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ActivityService.h"
#include "BagService.h"
#include "PlayerCounters.h"
#include "PlayerDocuments.h"
#include "ServerHandler.h"
#include "home/home_common.pb.h"

namespace localserver {

// The players' rooms: the tutorial room and its commit, the live, voting and past lists (the fixture's
// live rooms to begin with), node configurations, saved rooms (no more rows than the room has nodes) and
// commits. A commit places every item on a node of its room, no item more often than the bag holds it
// unless it came through an advert (an item the catalogue offers by advert, marked free), and needs the
// room's entry cost; it records the design (COMMITTED, FINISHED when the room's voting ends) and moves the
// room from live to voting. A commit, the tutorial's too, takes the room's entry cost, pays its rewards and
// adds the design's experience (the sum of its items' fixture values, each on its record row). The
// tutorial's commit is room 101's, once per player (a repeat answers the first record and pays nothing),
// and puts its placed items in the bag. A commit's piggy-bank value is kept within what the design's items
// can add. A design's picture is rendered again only for the player's own designs and those shown to the
// player (MarkShown). The public members are thread-safe.
class RoomService {
public:
    RoomService(PlayerDocuments& documents, PlayerCounters& counters, BagService& bags, ActivityService& activities);

    void AddHandlers(HandlerTable& handlers);

    // Adds a room to the player's live list; its nodes are the fixture's of its id and `nodes`.
    void AddLiveRoom(int64_t playerId, const Room& room, const std::vector<RoomNode>& nodes = {});
    // The player may have the design's picture rendered again (the design was shown to the player).
    void MarkShown(int64_t playerId, const std::string& recordId);
    std::vector<Room> LiveRooms(int64_t playerId);
    std::vector<Room> VotingRooms(int64_t playerId);
    // The designs the player's commits recorded, in commit order.
    std::vector<RoomDetail> Designs(int64_t playerId);
    // Adds the fixture's past room to the player's past list with the player's finished design of it
    // (GameFixture::kPastRoomScore) and, as the room's top designs, three designs of other players, best
    // first. The designs' pictures are served from the picture host.
    void AddPastRoom(int64_t playerId);
    // Moves the player's voting rooms to the past list.
    void EndVoting(int64_t playerId);
    // Where the rendered design pictures are served; a render gives "<host>/room_img/<record>-<n>.jpg".
    void SetPictureHost(const std::string& host);
    // The dynamic-resource folder of the resource server: a listed room whose model is a file there
    // carries that file's MD5, as the client checks its download against it.
    void SetResourceFolder(std::filesystem::path folder);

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
    HandlerOutcome RenderImage(const HandlerCall& call);
    HandlerOutcome OwnDesigns(const HandlerCall& call);
    HandlerOutcome FinishedDesign(const HandlerCall& call);
    HandlerOutcome TopDesigns(const HandlerCall& call);

    template <class List>
    List _ListOf(int64_t playerId, const char* kind);
    // The list with the MD5s of the models that the resource folder holds.
    template <class List>
    std::shared_ptr<List> _Served(List list) const;
    // The design of a commit, with the commit's reward added to the bag.
    RoomRecord _RecordDesign(int64_t playerId, const RoomData& data, Bag& bag);
    // Takes the room's entry cost from the bag and pays its rewards; the refusal when the bag holds less than
    // the cost.
    static std::optional<HandlerOutcome> _PayRoom(const Room& room, Bag& bag);
    // The nodes of a room: the fixture's and those a test gave it.
    std::vector<RoomNode> _NodesOf(int64_t playerId, uint32_t roomId);
    // Whether the player knows the room: a fixture room or one of the player's lists.
    bool _KnowsRoom(int64_t playerId, uint32_t roomId);
    // The refusal of a commit's items: a node not of the room, an item placed more often than owned, or
    // marked free without an advert offer.
    std::optional<HandlerOutcome> _WrongItems(int64_t playerId, const RoomData& data, const Bag& bag);

    PlayerDocuments& _documents;
    PlayerCounters& _counters;
    BagService& _bags;
    ActivityService& _activities;
    std::mutex _mutex;
    std::string _pictureHost = "http://127.0.0.1";
    std::optional<std::filesystem::path> _resourceFolder;
    int _renders = 0;
};

}  // namespace localserver

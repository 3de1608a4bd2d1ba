/*
 * Serves the course of a player's rooms: live rooms are committed, wait in voting and end as past
 * rooms, with drafts, designs and payments alongside. Each list is one document per player, which
 * is loaded, changed and put back whole, so the mutex is held across all of these steps. The
 * helpers named with an underscore run under their caller's lock, while Designs, MarkShown and the
 * other public-style accessors take the lock themselves and are called without it. A commit works
 * on a local bag, which is stored when the design is recorded.
 */
#include "RoomService.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "ActivityService.h"
#include "BagService.h"
#include "GameFixture.h"
#include "HandlerReplies.h"
#include "home/home_api.pb.h"
#include "platform/assets/FileBytes.h"
#include "platform/crypto/Hash.h"
#include "platform/error_code.pb.h"

namespace localserver {

namespace {

// These texts are keys in the stored documents; changing one makes what players already have under
// it unfindable. A kind must also be read and written as one message type.
constexpr const char* kLive = "live";
constexpr const char* kVoting = "voting";
constexpr const char* kPast = "past";
constexpr const char* kDesigns = "designs";

// Drafts are kept per room: room 12 is stored under "saved:12".
std::string SavedKind(uint32_t roomId) {
    return "saved:" + std::to_string(roomId);
}

std::string TopKind(uint32_t roomId) {
    return "top:" + std::to_string(roomId);
}

// Holds the nodes given to one player for a room, on top of those in the fixture.
std::string NodesKind(uint32_t roomId) {
    return "nodes:" + std::to_string(roomId);
}

// This names a counter, not a document: 1 once the design was shown to the player, and no row
// before that.
std::string ShownMark(const std::string& recordId) {
    return "shown:" + recordId;
}

// The tutorial commit's first answer, which a repeat gives again.
constexpr const char* kGuideCommit = "guide_commit";

// The sum of the catalogue prices of the placed items.
uint64_t ItemValue(const RoomData& data) {
    uint64_t value = 0;
    for (const RoomData::RoomItem& placed : data.room_items()) {
        // An item the catalogue does not know adds nothing, and one placed twice counts twice.
        if (const auto item = GameFixture::FindItem(placed.item_id())) value += item->item_price();
    }
    return value;
}

// Makes a finished design of the fixture's past room. The picture addresses come from the record:
// "past-own" gives "/room_img/past-own.jpg" and "/room_img/past-own_small.jpg" after the host.
// They are fixed when the design is stored, so a later change of host does not reach it.
RoomDetail PastDesign(const std::string& recordId, uint64_t playerId, const std::string& playerName, float score,
                          const std::string& pictureHost) {
    RoomDetail design;
    design.set_record_id(recordId);
    design.set_room_id(GameFixture::kPastRoomId);
    design.set_room_name(GameFixture::PastRoom().room_name());
    design.set_player_id(playerId);
    design.set_player_name(playerName);
    design.set_score(score);
    design.set_status(FINISHED);
    design.set_result_img_url(pictureHost + "/room_img/" + recordId + ".jpg");
    design.set_small_result_img_url(pictureHost + "/room_img/" + recordId + "_small.jpg");
    if (const auto item = GameFixture::FindItem(GameFixture::kTableItemId)) *design.add_room_items() = *item;
    return design;
}

}  // namespace

RoomService::RoomService(PlayerDocuments& documents, PlayerCounters& counters, BagService& bags,
                         ActivityService& activities)
    : _documents(documents), _counters(counters), _bags(bags), _activities(activities) {}

void RoomService::AddHandlers(HandlerTable& handlers) {
    // Binds a request's type name to a member function. The stored handler keeps this, so the
    // service must outlive the table.
    const auto add = [&](const char* type, HandlerOutcome (RoomService::*handler)(const HandlerCall&)) {
        handlers.emplace(type, [this, handler](const HandlerCall& call) { return (this->*handler)(call); });
    };
    add("CGetGuideRoom", &RoomService::GetGuideRoom);
    add("CCommitNewPlayerRoom", &RoomService::CommitGuideRoom);
    add("CListRoom", &RoomService::ListRoom);
    add("CListCommittedRoom", &RoomService::ListCommittedRoom);
    add("CListFinishRoom", &RoomService::ListFinishRoom);
    add("CRoomNode", &RoomService::RoomNodes);
    add("CGetNodeList", &RoomService::NodeList);
    add("CSaveRoom", &RoomService::SaveRoom);
    add("CGetRoomRecord", &RoomService::RoomRecordOf);
    add("CCommitRoom", &RoomService::CommitRoom);
    add("CGetRenderImage", &RoomService::RenderImage);
    add("CListCommittedFinishedRecord", &RoomService::OwnDesigns);
    add("CGetFinishedRecord", &RoomService::FinishedDesign);
    add("CGetTopRecord", &RoomService::TopDesigns);
}

HandlerOutcome RoomService::OwnDesigns(const HandlerCall& call) {
    auto reply = std::make_shared<SListCommittedFinishedRecord>();
    for (const RoomDetail& design : Designs(PlayerOf(call))) *reply->add_records() = design;
    return Ok(reply);
}

HandlerOutcome RoomService::FinishedDesign(const HandlerCall& call) {
    const uint32_t roomId = dynamic_cast<const CGetFinishedRecord&>(call.message).room_id();
    auto reply = std::make_shared<SGetFinishedRecord>();
    for (const RoomDetail& design : Designs(PlayerOf(call))) {
        // Designs come in the order they were stored and a later match overwrites an earlier one,
        // so the newest design of the room is answered.
        if (design.room_id() == roomId) *reply->mutable_record() = design;
    }
    if (!reply->has_record()) return Refused("no finished design of the room");
    return Ok(reply);
}

HandlerOutcome RoomService::TopDesigns(const HandlerCall& call) {
    const uint32_t roomId = dynamic_cast<const CGetTopRecord&>(call.message).room_id();
    auto reply = std::make_shared<SGetTopRecord>();
    // A stored top list takes precedence over the player's own designs. Each of its designs is
    // marked as shown, because RenderImage refuses a record that is neither the player's own nor
    // marked.
    if (const auto top = _documents.Get<SListCommittedRecord>(PlayerOf(call), TopKind(roomId))) {
        *reply->mutable_records() = top->records();
        for (const RoomDetail& design : top->records()) MarkShown(PlayerOf(call), design.record_id());
        return Ok(reply);
    }
    // Without a stored list the player's own designs of the room stand in, the first ten in stored
    // order. They need no mark, since RenderImage accepts own designs.
    for (const RoomDetail& design : Designs(PlayerOf(call))) {
        if (design.room_id() == roomId && reply->records_size() < 10) *reply->add_records() = design;
    }
    return Ok(reply);
}

// Gives the player a past room with an own design and three designs of others. A second call adds
// the room and the own design again.
void RoomService::AddPastRoom(int64_t playerId) {
    std::lock_guard lock(_mutex);
    SListFinishRoom past = _ListOf<SListFinishRoom>(playerId, kPast);
    *past.add_rooms() = GameFixture::PastRoom();
    _documents.Put(playerId, kPast, past);
    auto designs = _documents.Get<SListCommittedRecord>(playerId, kDesigns).value_or(SListCommittedRecord());
    *designs.add_records() = PastDesign("past-own", static_cast<uint64_t>(playerId), "Player",
                                            GameFixture::kPastRoomScore, _pictureHost);
    _documents.Put(playerId, kDesigns, designs);
    // Starts empty instead of from the stored list, so a repeated call replaces the top designs
    // and does not pile them up.
    SListCommittedRecord top;
    const std::pair<const char*, float> others[] = {{"past-top-1", 4.9f}, {"past-top-2", 4.8f}, {"past-top-3", 4.6f}};
    // The others get the player ids 900001, 900002 and 900003, and names made from them such as
    // "Designer 900001".
    uint64_t otherPlayer = 900001;
    for (const auto& [recordId, score] : others) {
        *top.add_records() = PastDesign(recordId, otherPlayer, "Designer " + std::to_string(otherPlayer), score,
                                            _pictureHost);
        ++otherPlayer;
    }
    _documents.Put(playerId, TopKind(GameFixture::kPastRoomId), top);
}

// Moves every voting room to the past list and finishes the designs that belong to those rooms;
// designs of other rooms keep their status.
void RoomService::EndVoting(int64_t playerId) {
    std::lock_guard lock(_mutex);
    SListCommittedRoom voting = _ListOf<SListCommittedRoom>(playerId, kVoting);
    SListFinishRoom past = _ListOf<SListFinishRoom>(playerId, kPast);
    auto designs = _documents.Get<SListCommittedRecord>(playerId, kDesigns).value_or(SListCommittedRecord());
    for (const Room& room : voting.rooms()) {
        *past.add_rooms() = room;
        // No early exit: each design of the room is finished, not just the first.
        for (RoomDetail& design : *designs.mutable_records()) {
            if (design.room_id() == room.room_id()) design.set_status(FINISHED);
        }
    }
    _documents.Put(playerId, kDesigns, designs);
    // Stored as an empty list, so a second call finds no rooms and moves nothing twice.
    voting.clear_rooms();
    _documents.Put(playerId, kVoting, voting);
    _documents.Put(playerId, kPast, past);
}

void RoomService::SetPictureHost(const std::string& host) {
    std::lock_guard lock(_mutex);
    _pictureHost = host;
}

HandlerOutcome RoomService::RenderImage(const HandlerCall& call) {
    const std::string& recordId = dynamic_cast<const CGetRenderImage&>(call.message).record_id();
    // Read before the lock below is taken, because Designs locks the same mutex.
    const std::vector<RoomDetail> own = Designs(PlayerOf(call));
    const bool isOwn = std::ranges::any_of(own, [&](const RoomDetail& d) { return d.record_id() == recordId; });
    std::lock_guard lock(_mutex);
    // A missing counter reads as 0, so a record that was not marked as shown is refused.
    if (!isOwn && !_counters.Get(PlayerOf(call), ShownMark(recordId))) return Refused("not a design shown to the player");
    auto reply = std::make_shared<SGetRenderImage>();
    // The running count makes each answer's address different: when it reaches 3, record
    // "past-own" gives "/room_img/past-own-3.jpg".
    reply->set_result_img_url(_pictureHost + "/room_img/" + recordId + "-" + std::to_string(++_renders) +
                              ".jpg");
    return Ok(reply);
}

void RoomService::SetResourceFolder(std::filesystem::path folder) {
    std::lock_guard lock(_mutex);
    _resourceFolder = std::move(folder);
}

// Fills in the checksums of the room models just before a list is sent. The list is taken by
// value, so they go into the answer and not into the stored document, and a model file changed on
// disk shows up at the next request. Without a resource folder the list goes out as it is.
template <class List>
std::shared_ptr<List> RoomService::_Served(List list) const {
    if (_resourceFolder) {
        for (Room& room : *list.mutable_rooms()) {
            if (room.resource_full_url().empty()) continue;
            // A model that cannot be read leaves the room with the checksum it already had.
            if (const auto model = engine::FileBytes::Read(*_resourceFolder / room.resource_full_url()))
                room.set_resource_md5(engine::crypto::Hash::Md5Hex(*model));
        }
    }
    return std::make_shared<List>(std::move(list));
}

// Gives the player's stored list or, before the first change, its starting state: the fixture's
// rooms for the live list and nothing for the others. Reading stores nothing. Once a list is
// stored, it is used as it stands, so a live list emptied by commits stays empty and later fixture
// rooms do not join it.
template <class List>
List RoomService::_ListOf(int64_t playerId, const char* kind) {
    if (auto stored = _documents.Get<List>(playerId, kind)) return *stored;
    List list;
    if (std::string(kind) == kLive) {
        for (const Room& room : GameFixture::Rooms()) {
            // The tutorial room is left out because it has its own requests, GetGuideRoom and
            // CommitGuideRoom.
            if (room.room_id() != GameFixture::kGuideRoomId) *list.add_rooms() = room;
        }
    }
    return list;
}

void RoomService::AddLiveRoom(int64_t playerId, const Room& room, const std::vector<RoomNode>& nodes) {
    std::lock_guard lock(_mutex);
    SListRoom live = _ListOf<SListRoom>(playerId, kLive);
    *live.add_rooms() = room;
    _documents.Put(playerId, kLive, live);
    // Without new nodes the room's node document stays untouched.
    if (nodes.empty()) return;
    // New nodes are appended to those given earlier, so giving the same nodes twice stores them
    // twice.
    SRoomNode given = _documents.Get<SRoomNode>(playerId, NodesKind(room.room_id())).value_or(SRoomNode());
    for (const RoomNode& node : nodes) *given.add_room_nodes() = node;
    _documents.Put(playerId, NodesKind(room.room_id()), given);
}

void RoomService::MarkShown(int64_t playerId, const std::string& recordId) {
    std::lock_guard lock(_mutex);
    _counters.Set(playerId, ShownMark(recordId), 1);
}

// Joins the fixture's nodes of the room with those given to this player. Saving and both commits
// check against this joined list, so a room added for one player can be furnished on its own
// nodes.
std::vector<RoomNode> RoomService::_NodesOf(int64_t playerId, uint32_t roomId) {
    std::vector<RoomNode> nodes;
    for (const RoomNode& node : GameFixture::Nodes()) {
        if (node.room_id() == roomId) nodes.push_back(node);
    }
    if (const auto given = _documents.Get<SRoomNode>(playerId, NodesKind(roomId)))
        nodes.insert(nodes.end(), given->room_nodes().begin(), given->room_nodes().end());
    return nodes;
}

bool RoomService::_KnowsRoom(int64_t playerId, uint32_t roomId) {
    const auto holds = [roomId](const auto& list) {
        return std::ranges::any_of(list.rooms(), [roomId](const Room& room) { return room.room_id() == roomId; });
    };
    // The fixture is asked first, which also covers the tutorial room that the live list leaves
    // out. The player's lists then cover rooms added by AddLiveRoom.
    return GameFixture::FindRoom(roomId) || holds(_ListOf<SListRoom>(playerId, kLive)) ||
           holds(_ListOf<SListCommittedRoom>(playerId, kVoting)) || holds(_ListOf<SListFinishRoom>(playerId, kPast));
}

// Looks for the first placed item that breaks a rule and returns the refusal for it, or nullopt
// when all may stay. It changes neither the bag nor a document, so the caller can simply return
// the refusal.
std::optional<HandlerOutcome> RoomService::_WrongItems(int64_t playerId, const RoomData& data, const Bag& bag) {
    const std::vector<RoomNode> nodes = _NodesOf(playerId, data.room_id());
    std::map<uint32_t, uint64_t> placed;
    for (const RoomData::RoomItem& item : data.room_items()) {
        const bool onRoomNode =
            std::ranges::any_of(nodes, [&](const RoomNode& node) { return node.node_id() == item.node_id(); });
        // A placed item is free only when the catalogue offers it by advert.
        const std::optional<Item> row = _bags.CatalogueItem(item.item_id());
        // An item claimed as free but missing from the catalogue is wrong too, since no row offers
        // it by advert.
        const bool wrongFree = item.is_free() && !(row && row->item_ads() != 0);
        // Counts how often each item is placed, leaving out the free ones. With 2 owned, the first
        // and second placements count 1 and 2 and pass; the third counts 3 and is refused.
        const bool overOwned = !item.is_free() && ++placed[item.item_id()] > BagService::Balance(bag, item.item_id());
        if (!onRoomNode || wrongFree || overOwned || BagService::IsCurrency(item.item_id()))
            return RefusedWith(ErrorCode::HOME_ROOM_ITEM_WRONG_ERROR, "an item the player cannot place there");
    }
    return std::nullopt;
}

// Returns a copy, so the caller can go through the rooms after the lock is released.
std::vector<Room> RoomService::LiveRooms(int64_t playerId) {
    std::lock_guard lock(_mutex);
    const SListRoom live = _ListOf<SListRoom>(playerId, kLive);
    return {live.rooms().begin(), live.rooms().end()};
}

std::vector<Room> RoomService::VotingRooms(int64_t playerId) {
    std::lock_guard lock(_mutex);
    const SListCommittedRoom voting = _ListOf<SListCommittedRoom>(playerId, kVoting);
    return {voting.rooms().begin(), voting.rooms().end()};
}

std::vector<RoomDetail> RoomService::Designs(int64_t playerId) {
    std::lock_guard lock(_mutex);
    const auto designs =
        _documents.Get<SListCommittedRecord>(playerId, kDesigns).value_or(SListCommittedRecord());
    return {designs.records().begin(), designs.records().end()};
}

HandlerOutcome RoomService::GetGuideRoom(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CGetGuideRoom&>(call.message);
    const auto room = GameFixture::FindRoom(request.room_id());
    auto reply = std::make_shared<SGetGuideRoom>();
    // An unknown room is no error here: the reply is ok and carries no room.
    if (room) *reply->mutable_room() = *room;
    return Ok(reply);
}

// Stores a committed design, adds its experience to the bag and stores the bag. Both commit
// handlers leave the storing of their changed bag to this call, so it has to come after the
// payment and after all checks that may still refuse. The bag is changed in place, which lets the
// caller send the new experience back.
RoomRecord RoomService::_RecordDesign(int64_t playerId, const RoomData& data, Bag& bag) {
    auto designs = _documents.Get<SListCommittedRecord>(playerId, kDesigns).value_or(SListCommittedRecord());
    RoomRecord record;
    record.set_room_id(data.room_id());
    record.set_player_id(static_cast<uint64_t>(playerId));
    // The last part is the number of designs before this one, so the id is made before the design
    // is added. Player 7 committing room 12 with 3 designs stored gets "7-12-3". Designs are
    // appended and not removed here, which keeps the ids apart.
    record.set_record_id(std::to_string(playerId) + "-" + std::to_string(data.room_id()) + "-" +
                         std::to_string(designs.records_size()));
    RoomDetail& detail = *designs.add_records();
    detail.set_record_id(record.record_id());
    detail.set_room_id(data.room_id());
    detail.set_player_id(record.player_id());
    detail.set_status(COMMITTED);
    uint64_t exp = 0;
    for (const RoomData::RoomItem& item : data.room_items()) {
        RoomRecord::RoomItem& row = *record.add_room_items();
        row.set_node_id(item.node_id());
        row.set_item_id(item.item_id());
        row.set_exp(GameFixture::ItemExp(item.item_id()));
        exp += row.exp();
        // The record lists every placed item, the stored design just those the fixture knows.
        if (const auto found = GameFixture::FindItem(item.item_id())) *detail.add_room_items() = *found;
    }
    // The sum is kept in 64 bits and capped at 4294967295, the largest value the field holds, so
    // it cannot wrap round to a small number.
    record.set_exp(static_cast<uint32_t>(std::min<uint64_t>(exp, std::numeric_limits<uint32_t>::max())));
    _documents.Put(playerId, kDesigns, designs);
    // The bag's experience is widened before the addition, for the cap to see the true sum.
    bag.set_exp(static_cast<uint32_t>(std::min<uint64_t>(uint64_t{bag.exp()} + exp, std::numeric_limits<uint32_t>::max())));
    _bags.SetBag(playerId, bag);
    return record;
}

// Charges the room's first cost entry and then pays its rewards into the bag; a room without a
// cost entry is free. The rewards come second, so they cannot help to pay the cost, and a refusal
// returns before they are added. The changes stay in the caller's bag until that is stored.
std::optional<HandlerOutcome> RoomService::_PayRoom(const Room& room, Bag& bag) {
    if (room.room_cost_size() > 0) {
        const Room::Cost& cost = room.room_cost(0);
        if (!BagService::Spend(bag, cost.cost_id(), cost.cost_num())) return BagService::NotEnough(cost.cost_id());
    }
    for (const Reward& reward : room.room_reward()) BagService::Earn(bag, reward.reward_id(), reward.reward_num());
    return std::nullopt;
}

HandlerOutcome RoomService::CommitGuideRoom(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CCommitNewPlayerRoom&>(call.message);
    const RoomData& data = request.room_data();
    if (data.room_id() != GameFixture::kGuideRoomId) return Refused("not the tutorial room");
    std::lock_guard lock(_mutex);
    // Loaded before the test for a repeat, so that a repeated commit answers with the player's
    // present bag and not the one kept in the first answer.
    Bag bag = _bags.BagOf(PlayerOf(call));
    if (auto first = _documents.Get<SCommitNewPlayerRoom>(PlayerOf(call), kGuideCommit)) {
        // Committed before (a client stopped after the commit replays the room): nothing is paid again.
        *first->mutable_bag() = bag;
        return Ok(std::make_shared<SCommitNewPlayerRoom>(std::move(*first)));
    }
    const std::vector<RoomNode> nodes = _NodesOf(PlayerOf(call), data.room_id());
    for (const RoomData::RoomItem& item : data.room_items()) {
        // Ownership is not asked for, unlike in CommitRoom, because the items are given to the
        // player here. A bad item returns with the local bag dropped, so the items earned before
        // it are not kept either.
        const bool onRoomNode =
            std::ranges::any_of(nodes, [&](const RoomNode& node) { return node.node_id() == item.node_id(); });
        if (!onRoomNode || !GameFixture::FindItem(item.item_id()))
            return RefusedWith(ErrorCode::HOME_ROOM_ITEM_WRONG_ERROR, "not an item on a node of the tutorial room");
        BagService::Earn(bag, item.item_id(), 1);  // the player keeps the tutorial's furniture
    }
    // The fixture must hold the tutorial room, since the result of the lookup is used without a
    // test.
    if (auto refused = _PayRoom(*GameFixture::FindRoom(GameFixture::kGuideRoomId), bag)) return *refused;
    // The design is recorded before the bag is copied into the reply, so the bag sent already
    // holds the experience gained.
    auto reply = std::make_shared<SCommitNewPlayerRoom>();
    *reply->mutable_room_record() = _RecordDesign(PlayerOf(call), data, bag);
    *reply->mutable_bag() = bag;
    // This document is what marks the tutorial as committed; without it a repeat would pay again.
    _documents.Put(PlayerOf(call), kGuideCommit, *reply);
    return Ok(reply);
}

HandlerOutcome RoomService::ListRoom(const HandlerCall& call) {
    std::lock_guard lock(_mutex);
    return Ok(_Served(_ListOf<SListRoom>(PlayerOf(call), kLive)));
}

HandlerOutcome RoomService::ListCommittedRoom(const HandlerCall& call) {
    std::lock_guard lock(_mutex);
    return Ok(_Served(_ListOf<SListCommittedRoom>(PlayerOf(call), kVoting)));
}

HandlerOutcome RoomService::ListFinishRoom(const HandlerCall& call) {
    std::lock_guard lock(_mutex);
    return Ok(_Served(_ListOf<SListFinishRoom>(PlayerOf(call), kPast)));
}

HandlerOutcome RoomService::RoomNodes(const HandlerCall& call) {
    const uint32_t roomId = dynamic_cast<const CRoomNode&>(call.message).room_id();
    auto reply = std::make_shared<SRoomNode>();
    for (const RoomNode& node : GameFixture::Nodes()) {
        if (node.room_id() == roomId) *reply->add_room_nodes() = node;
    }
    return Ok(reply);
}

HandlerOutcome RoomService::NodeList(const HandlerCall&) {
    auto reply = std::make_shared<SGetNodeList>();
    for (const RoomNode& node : GameFixture::Nodes()) *reply->add_room_nodes() = node;
    return Ok(reply);
}

// Keeps a draft of the room without touching the bag. Just the room and the number of items are
// checked; whether the items fit and are owned is left to CommitRoom, so a draft may hold items
// the player does not own yet.
HandlerOutcome RoomService::SaveRoom(const HandlerCall& call) {
    const RoomData& data = dynamic_cast<const CSaveRoom&>(call.message).room_data();
    std::lock_guard lock(_mutex);
    if (!_KnowsRoom(PlayerOf(call), data.room_id())) return Refused("no such room");
    // A room with 3 nodes takes at most 3 items. The signed protobuf size is cast to compare with
    // the vector's unsigned one.
    if (static_cast<size_t>(data.room_items_size()) > _NodesOf(PlayerOf(call), data.room_id()).size())
        return Refused("more items than the room has nodes");
    UncommittedRoomRecord record;
    record.set_room_id(data.room_id());
    record.set_player_id(static_cast<uint64_t>(PlayerOf(call)));
    for (const RoomData::RoomItem& item : data.room_items()) {
        UncommittedRoomRecord::RoomItem& row = *record.add_room_items();
        row.set_node_id(item.node_id());
        row.set_item_id(item.item_id());
    }
    // Replaces the room's earlier draft; drafts of other rooms have kinds of their own.
    _documents.Put(PlayerOf(call), SavedKind(data.room_id()), record);
    return Ok(std::make_shared<SSaveRoom>());
}

HandlerOutcome RoomService::RoomRecordOf(const HandlerCall& call) {
    const uint32_t roomId = dynamic_cast<const CGetRoomRecord&>(call.message).room_id();
    std::lock_guard lock(_mutex);
    // Without a draft the reply stays empty and is still ok.
    auto reply = std::make_shared<SGetRoomRecord>();
    if (auto saved = _documents.Get<UncommittedRoomRecord>(PlayerOf(call), SavedKind(roomId)))
        *reply->mutable_room_record() = *saved;
    return Ok(reply);
}

// Moves a live room to voting against payment and records its design. The checks and the payment
// run on copies first, so a refusal leaves the stored rooms and designs as they were. The lock is
// held throughout, which keeps two commits of one room from both finding it live.
HandlerOutcome RoomService::CommitRoom(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CCommitRoom&>(call.message);
    const RoomData& data = request.room_data();
    std::lock_guard lock(_mutex);
    SListRoom live = _ListOf<SListRoom>(PlayerOf(call), kLive);
    auto& rooms = *live.mutable_rooms();
    const auto room = std::find_if(rooms.begin(), rooms.end(),
                                   [&](const Room& r) { return r.room_id() == data.room_id(); });
    // A committed room has left the live list, so sending the same commit again is refused here
    // and pays nothing twice.
    if (room == rooms.end()) return Refused("the room is not live");
    Bag bag = _bags.BagOf(PlayerOf(call));
    if (auto wrong = _WrongItems(PlayerOf(call), data, bag)) return *wrong;
    if (auto refused = _PayRoom(*room, bag)) return *refused;
    // The room is copied into the voting list before it is erased, because erasing makes the
    // iterator invalid.
    SListCommittedRoom voting = _ListOf<SListCommittedRoom>(PlayerOf(call), kVoting);
    *voting.add_rooms() = *room;
    rooms.erase(room);
    _documents.Put(PlayerOf(call), kLive, live);
    _documents.Put(PlayerOf(call), kVoting, voting);
    // Comes before _RecordDesign stores the bag, so that a change made to `bag` here is stored
    // with the rest.
    _activities.StoreCommit(bag, request.activity_id(), request.piggy_collect(), ItemValue(data), call.nowMs);
    // As with the tutorial, the design is recorded first and the bag copied after it, so the reply
    // shows the final bag.
    auto reply = std::make_shared<SCommitRoom>();
    *reply->mutable_room_record() = _RecordDesign(PlayerOf(call), data, bag);
    *reply->mutable_bag() = bag;
    return Ok(reply);
}

}  // namespace localserver

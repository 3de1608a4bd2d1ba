#include "RoomService.h"

#include <algorithm>
#include <string>

#include "GameFixture.h"
#include "home/home_api.pb.h"
#include "platform/error_code.pb.h"

namespace localserver {

namespace {

constexpr const char* kLive = "live";
constexpr const char* kVoting = "voting";
constexpr const char* kPast = "past";
constexpr const char* kDesigns = "designs";

int64_t Player(const HandlerCall& call) {
    return call.player.value_or(0);
}

template <class Reply>
HandlerOutcome Ok(std::shared_ptr<Reply> reply) {
    return {0, "ok", std::move(reply)};
}

HandlerOutcome Refused(const char* why) {
    return {ErrorCode::PARAMETER_ERROR, why, nullptr};
}

std::string SavedKind(uint32_t roomId) {
    return "saved:" + std::to_string(roomId);
}

}  // namespace

RoomService::RoomService(PlayerDocuments& documents, BagService& bags) : _documents(documents), _bags(bags) {}

void RoomService::AddHandlers(HandlerTable& handlers) {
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
}

template <class List>
List RoomService::_ListOf(int64_t playerId, const char* kind) {
    if (auto stored = _documents.Get<List>(playerId, kind)) return *stored;
    List list;
    if (std::string(kind) == kLive) {
        for (const Room& room : GameFixture::Rooms()) {
            if (room.room_id() != GameFixture::kGuideRoomId) *list.add_rooms() = room;
        }
    }
    return list;
}

void RoomService::AddLiveRoom(int64_t playerId, const Room& room) {
    std::lock_guard lock(_mutex);
    SListRoom live = _ListOf<SListRoom>(playerId, kLive);
    *live.add_rooms() = room;
    _documents.Put(playerId, kLive, live);
}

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
    if (room) *reply->mutable_room() = *room;
    return Ok(reply);
}

RoomRecord RoomService::_RecordDesign(int64_t playerId, const RoomData& data, Bag& bag) {
    auto designs = _documents.Get<SListCommittedRecord>(playerId, kDesigns).value_or(SListCommittedRecord());
    RoomRecord record;
    record.set_room_id(data.room_id());
    record.set_player_id(static_cast<uint64_t>(playerId));
    record.set_record_id(std::to_string(playerId) + "-" + std::to_string(data.room_id()) + "-" +
                         std::to_string(designs.records_size()));
    record.set_exp(kCommitExp);
    RoomDetail& detail = *designs.add_records();
    detail.set_record_id(record.record_id());
    detail.set_room_id(data.room_id());
    detail.set_player_id(record.player_id());
    for (const RoomData::RoomItem& item : data.room_items()) {
        RoomRecord::RoomItem& row = *record.add_room_items();
        row.set_node_id(item.node_id());
        row.set_item_id(item.item_id());
        if (const auto found = GameFixture::FindItem(item.item_id())) *detail.add_room_items() = *found;
    }
    _documents.Put(playerId, kDesigns, designs);
    bag.set_exp(bag.exp() + kCommitExp);
    bag.set_cash(bag.cash() + kCommitCash);
    _bags.SetBag(playerId, bag);
    return record;
}

HandlerOutcome RoomService::CommitGuideRoom(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CCommitNewPlayerRoom&>(call.message);
    std::lock_guard lock(_mutex);
    Bag bag = _bags.BagOf(Player(call));
    auto reply = std::make_shared<SCommitNewPlayerRoom>();
    *reply->mutable_room_record() = _RecordDesign(Player(call), request.room_data(), bag);
    *reply->mutable_bag() = bag;
    return Ok(reply);
}

HandlerOutcome RoomService::ListRoom(const HandlerCall& call) {
    std::lock_guard lock(_mutex);
    return Ok(std::make_shared<SListRoom>(_ListOf<SListRoom>(Player(call), kLive)));
}

HandlerOutcome RoomService::ListCommittedRoom(const HandlerCall& call) {
    std::lock_guard lock(_mutex);
    return Ok(std::make_shared<SListCommittedRoom>(_ListOf<SListCommittedRoom>(Player(call), kVoting)));
}

HandlerOutcome RoomService::ListFinishRoom(const HandlerCall& call) {
    std::lock_guard lock(_mutex);
    return Ok(std::make_shared<SListFinishRoom>(_ListOf<SListFinishRoom>(Player(call), kPast)));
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

HandlerOutcome RoomService::SaveRoom(const HandlerCall& call) {
    const RoomData& data = dynamic_cast<const CSaveRoom&>(call.message).room_data();
    UncommittedRoomRecord record;
    record.set_room_id(data.room_id());
    record.set_player_id(static_cast<uint64_t>(Player(call)));
    for (const RoomData::RoomItem& item : data.room_items()) {
        UncommittedRoomRecord::RoomItem& row = *record.add_room_items();
        row.set_node_id(item.node_id());
        row.set_item_id(item.item_id());
    }
    std::lock_guard lock(_mutex);
    _documents.Put(Player(call), SavedKind(data.room_id()), record);
    return Ok(std::make_shared<SSaveRoom>());
}

HandlerOutcome RoomService::RoomRecordOf(const HandlerCall& call) {
    const uint32_t roomId = dynamic_cast<const CGetRoomRecord&>(call.message).room_id();
    std::lock_guard lock(_mutex);
    auto reply = std::make_shared<SGetRoomRecord>();
    if (auto saved = _documents.Get<UncommittedRoomRecord>(Player(call), SavedKind(roomId)))
        *reply->mutable_room_record() = *saved;
    return Ok(reply);
}

HandlerOutcome RoomService::CommitRoom(const HandlerCall& call) {
    const RoomData& data = dynamic_cast<const CCommitRoom&>(call.message).room_data();
    std::lock_guard lock(_mutex);
    SListRoom live = _ListOf<SListRoom>(Player(call), kLive);
    auto& rooms = *live.mutable_rooms();
    const auto room = std::find_if(rooms.begin(), rooms.end(),
                                   [&](const Room& r) { return r.room_id() == data.room_id(); });
    if (room == rooms.end()) return Refused("the room is not live");
    Bag bag = _bags.BagOf(Player(call));
    for (const RoomData::RoomItem& item : data.room_items()) {
        const auto owned = bag.items().find(std::to_string(item.item_id()));
        if (!item.is_free() && (owned == bag.items().end() || owned->second == 0))
            return Refused("an item is not owned");
    }
    SListCommittedRoom voting = _ListOf<SListCommittedRoom>(Player(call), kVoting);
    *voting.add_rooms() = *room;
    rooms.erase(room);
    _documents.Put(Player(call), kLive, live);
    _documents.Put(Player(call), kVoting, voting);
    auto reply = std::make_shared<SCommitRoom>();
    *reply->mutable_room_record() = _RecordDesign(Player(call), data, bag);
    *reply->mutable_bag() = bag;
    return Ok(reply);
}

}  // namespace localserver

#include "RoomService.h"

#include <algorithm>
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

constexpr const char* kLive = "live";
constexpr const char* kVoting = "voting";
constexpr const char* kPast = "past";
constexpr const char* kDesigns = "designs";

std::string SavedKind(uint32_t roomId) {
    return "saved:" + std::to_string(roomId);
}

std::string TopKind(uint32_t roomId) {
    return "top:" + std::to_string(roomId);
}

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
        if (design.room_id() == roomId) *reply->mutable_record() = design;
    }
    if (!reply->has_record()) return Refused("no finished design of the room");
    return Ok(reply);
}

HandlerOutcome RoomService::TopDesigns(const HandlerCall& call) {
    const uint32_t roomId = dynamic_cast<const CGetTopRecord&>(call.message).room_id();
    auto reply = std::make_shared<SGetTopRecord>();
    if (const auto top = _documents.Get<SListCommittedRecord>(PlayerOf(call), TopKind(roomId))) {
        *reply->mutable_records() = top->records();
        return Ok(reply);
    }
    for (const RoomDetail& design : Designs(PlayerOf(call))) {
        if (design.room_id() == roomId && reply->records_size() < 10) *reply->add_records() = design;
    }
    return Ok(reply);
}

void RoomService::AddPastRoom(int64_t playerId) {
    std::lock_guard lock(_mutex);
    SListFinishRoom past = _ListOf<SListFinishRoom>(playerId, kPast);
    *past.add_rooms() = GameFixture::PastRoom();
    _documents.Put(playerId, kPast, past);
    auto designs = _documents.Get<SListCommittedRecord>(playerId, kDesigns).value_or(SListCommittedRecord());
    *designs.add_records() = PastDesign("past-own", static_cast<uint64_t>(playerId), "Player",
                                            GameFixture::kPastRoomScore, _pictureHost);
    _documents.Put(playerId, kDesigns, designs);
    SListCommittedRecord top;
    const std::pair<const char*, float> others[] = {{"past-top-1", 4.9f}, {"past-top-2", 4.8f}, {"past-top-3", 4.6f}};
    uint64_t otherPlayer = 900001;
    for (const auto& [recordId, score] : others) {
        *top.add_records() = PastDesign(recordId, otherPlayer, "Designer " + std::to_string(otherPlayer), score,
                                            _pictureHost);
        ++otherPlayer;
    }
    _documents.Put(playerId, TopKind(GameFixture::kPastRoomId), top);
}

void RoomService::EndVoting(int64_t playerId) {
    std::lock_guard lock(_mutex);
    SListCommittedRoom voting = _ListOf<SListCommittedRoom>(playerId, kVoting);
    SListFinishRoom past = _ListOf<SListFinishRoom>(playerId, kPast);
    for (const Room& room : voting.rooms()) *past.add_rooms() = room;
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
    std::lock_guard lock(_mutex);
    auto reply = std::make_shared<SGetRenderImage>();
    reply->set_result_img_url(_pictureHost + "/room_img/" + recordId + "-" + std::to_string(++_renders) +
                              ".jpg");
    return Ok(reply);
}

void RoomService::SetResourceFolder(std::filesystem::path folder) {
    std::lock_guard lock(_mutex);
    _resourceFolder = std::move(folder);
}

template <class List>
std::shared_ptr<List> RoomService::_Served(List list) const {
    if (_resourceFolder) {
        for (Room& room : *list.mutable_rooms()) {
            if (room.resource_full_url().empty()) continue;
            if (const auto model = engine::FileBytes::Read(*_resourceFolder / room.resource_full_url()))
                room.set_resource_md5(engine::crypto::Hash::Md5Hex(*model));
        }
    }
    return std::make_shared<List>(std::move(list));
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
    RoomDetail& detail = *designs.add_records();
    detail.set_record_id(record.record_id());
    detail.set_room_id(data.room_id());
    detail.set_player_id(record.player_id());
    uint32_t exp = 0;
    for (const RoomData::RoomItem& item : data.room_items()) {
        RoomRecord::RoomItem& row = *record.add_room_items();
        row.set_node_id(item.node_id());
        row.set_item_id(item.item_id());
        row.set_exp(GameFixture::ItemExp(item.item_id()));
        exp += row.exp();
        if (const auto found = GameFixture::FindItem(item.item_id())) *detail.add_room_items() = *found;
    }
    record.set_exp(exp);
    _documents.Put(playerId, kDesigns, designs);
    _PayRoom(data.room_id(), bag);
    bag.set_exp(bag.exp() + exp);
    _bags.SetBag(playerId, bag);
    return record;
}

void RoomService::_PayRoom(uint32_t roomId, Bag& bag) {
    const std::optional<Room> room = GameFixture::FindRoom(roomId);
    if (!room) return;
    if (room->room_cost_size() > 0) {
        const Room::Cost& cost = room->room_cost(0);
        BagService::AddTo(bag, cost.cost_id(), -static_cast<int64_t>(cost.cost_num()));
    }
    for (const Reward& reward : room->room_reward()) BagService::AddTo(bag, reward.reward_id(), reward.reward_num());
}

HandlerOutcome RoomService::CommitGuideRoom(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CCommitNewPlayerRoom&>(call.message);
    std::lock_guard lock(_mutex);
    Bag bag = _bags.BagOf(PlayerOf(call));
    // The player keeps the tutorial's furniture.
    for (const RoomData::RoomItem& item : request.room_data().room_items()) BagService::AddTo(bag, item.item_id(), 1);
    auto reply = std::make_shared<SCommitNewPlayerRoom>();
    *reply->mutable_room_record() = _RecordDesign(PlayerOf(call), request.room_data(), bag);
    *reply->mutable_bag() = bag;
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

HandlerOutcome RoomService::SaveRoom(const HandlerCall& call) {
    const RoomData& data = dynamic_cast<const CSaveRoom&>(call.message).room_data();
    UncommittedRoomRecord record;
    record.set_room_id(data.room_id());
    record.set_player_id(static_cast<uint64_t>(PlayerOf(call)));
    for (const RoomData::RoomItem& item : data.room_items()) {
        UncommittedRoomRecord::RoomItem& row = *record.add_room_items();
        row.set_node_id(item.node_id());
        row.set_item_id(item.item_id());
    }
    std::lock_guard lock(_mutex);
    _documents.Put(PlayerOf(call), SavedKind(data.room_id()), record);
    return Ok(std::make_shared<SSaveRoom>());
}

HandlerOutcome RoomService::RoomRecordOf(const HandlerCall& call) {
    const uint32_t roomId = dynamic_cast<const CGetRoomRecord&>(call.message).room_id();
    std::lock_guard lock(_mutex);
    auto reply = std::make_shared<SGetRoomRecord>();
    if (auto saved = _documents.Get<UncommittedRoomRecord>(PlayerOf(call), SavedKind(roomId)))
        *reply->mutable_room_record() = *saved;
    return Ok(reply);
}

HandlerOutcome RoomService::CommitRoom(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CCommitRoom&>(call.message);
    const RoomData& data = request.room_data();
    std::lock_guard lock(_mutex);
    SListRoom live = _ListOf<SListRoom>(PlayerOf(call), kLive);
    auto& rooms = *live.mutable_rooms();
    const auto room = std::find_if(rooms.begin(), rooms.end(),
                                   [&](const Room& r) { return r.room_id() == data.room_id(); });
    if (room == rooms.end()) return Refused("the room is not live");
    Bag bag = _bags.BagOf(PlayerOf(call));
    for (const RoomData::RoomItem& item : data.room_items()) {
        const auto owned = bag.items().find(std::to_string(item.item_id()));
        if (!item.is_free() && (owned == bag.items().end() || owned->second == 0))
            return Refused("an item is not owned");
    }
    SListCommittedRoom voting = _ListOf<SListCommittedRoom>(PlayerOf(call), kVoting);
    *voting.add_rooms() = *room;
    rooms.erase(room);
    _documents.Put(PlayerOf(call), kLive, live);
    _documents.Put(PlayerOf(call), kVoting, voting);
    ActivityService::StoreCommit(bag, request.activity_id(), request.piggy_collect());
    auto reply = std::make_shared<SCommitRoom>();
    *reply->mutable_room_record() = _RecordDesign(PlayerOf(call), data, bag);
    *reply->mutable_bag() = bag;
    return Ok(reply);
}

}  // namespace localserver

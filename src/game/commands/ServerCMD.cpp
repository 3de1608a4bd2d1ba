/*
 * Sends the room commands and handles their replies. Room lists and the guide room are put in the
 * room-list cache and then go through FunctionInvoke to the recall and the registered listeners,
 * while the other commands answer a single callback. Saves share one queue, in which only the
 * front is on its way to the server. Commits report their analytics before the new bag is applied,
 * because the report compares the bag with the player's present state. Rooms and nodes handed out
 * are pointers into the reply and keep it alive.
 */
#include "game/commands/ServerCMD.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "analytics/BIItemChangeReason.h"
#include "assets/pictures/BackStageDownLoadManager.h"
#include "assets/settings/AssetConfigController.h"
#include "framework/utils/StringUtils.h"
#include "game/GuideRooms.h"
#include "game/cache/CachedDataRoomList.h"
#include "game/commands/BagDifferenceReport.h"
#include "game/commands/ServerCMDSupport.h"
#include "game/room/DecoratingRoomManager.h"

using namespace servercmd;

namespace {

using RoomListPtr = CachedDataRoomList::RoomListPtr;

// The reply's rooms in reply order, each shared with the reply.
template <class Reply>
RoomListPtr RoomsOf(const std::shared_ptr<Reply>& reply) {
    // Each pointer aims at one room but owns a share of the whole reply, so holding a single room
    // keeps all of them in memory. A reply with no rooms gives an empty list, not null.
    auto rooms = std::make_shared<CachedDataRoomList::RoomList>();
    for (Room& room : *reply->mutable_rooms()) rooms->push_back(std::shared_ptr<Room>(reply, &room));
    return rooms;
}

// Writes one row per placed item. Only CommitRoom passes withFree; saves and guide commits leave
// is_free unset.
RoomData RoomDataOf(uint32_t roomId, const RoomManager::ItemDataMap& itemDatas, bool withFree) {
    RoomData data;
    data.set_room_id(roomId);
    for (const auto& [nodeId, item] : itemDatas) {
        RoomData::RoomItem& row = *data.add_room_items();
        row.set_node_id(static_cast<uint32_t>(item->nodeId));
        row.set_item_id(static_cast<uint32_t>(item->itemTId));
        if (withFree) row.set_is_free(item->isFromAds);
    }
    return data;
}

// Saves go out one at a time, in the order they were made: two sent side by side may reach the server in
// either order, and the older placement would then replace the newer.
struct PendingSave {
    CSaveRoom request;
    ServerCMD::FlagCallback onResponse;
    engine::Ref<MirelSDK::APIManager> sentBy;  // null until sent
};

std::deque<PendingSave>& PendingSaves() {
    static std::deque<PendingSave> saves;
    return saves;
}

void SendOldestSave();

// The oldest save is answered: the next goes out before its caller hears, so a save made in the answer
// queues behind it.
void OnSaveAnswered(bool success, const ServerCMD::FlagCallback& onResponse) {
    // Popped before the next send, since SendOldestSave takes the front and would otherwise send
    // the answered save again. onResponse outlives the pop because it refers to the copy held by
    // the answer's lambda, not to the one in the queue.
    PendingSaves().pop_front();
    if (!PendingSaves().empty()) SendOldestSave();
    Answer(onResponse, success);
}

void SendOldestSave() {
    PendingSave& save = PendingSaves().front();
    // Marks which pipeline carries the save, so that SaveRoom can tell whether an answer can still
    // come. SaveRoom checks only the front, because a save still waiting has a null mark for an
    // ordinary reason.
    save.sentBy = MirelSDK::APIManager::Instance();
    const ServerCMD::FlagCallback onResponse = save.onResponse;
    Send<CSaveRoom, SSaveRoom>(
        save.request,
        [onResponse](const std::shared_ptr<SSaveRoom>& reply) {
            // The manager takes in this reply before the queue moves on and before the caller
            // hears.
            DecoratingRoomManager::Instance().OnRoomSaved(*reply);
            OnSaveAnswered(true, onResponse);
        },
        [onResponse](ErrorCode code, const std::string& errmsg, const std::shared_ptr<SSaveRoom>& reply) {
            LogFormat("On SaveRoom Response, error : {0},  msg: {1},  resp = {2}", code, errmsg, reply.get());
            // A failed save is not sent again; the queue moves on to the next, so one failure does
            // not hold up later placements.
            OnSaveAnswered(false, onResponse);
        });
}

uint32_t AssetVersionCode() {
    return StringUtils::StringToUInt(AssetConfigController::Instance().VersionCode);
}

// One of the tracked list commands: the reply's rooms become the cached list of the request's kind.
template <class Request, class Reply>
void SendRoomList(const char* failure, ServerCMD::Recall recall) {
    auto request = std::make_shared<Request>();
    // The constexpr test keeps the call out of the other instantiations, so their request types
    // need no version field.
    if constexpr (std::is_same_v<Request, CListRoom>) request->set_version(2);
    ServerCMD::_nowIMsg = request;
    Send<Request, Reply>(
        *request,
        [recall](const std::shared_ptr<Reply>& reply) {
            const RoomListPtr rooms = RoomsOf(reply);
            // Request selects which cached list is replaced. This comes before FunctionInvoke so
            // that the recall and the listeners already find the new list in the cache.
            CachedDataRoomList::Instance().SetListRoomData<Request>(rooms);
            ServerCMD::FunctionInvoke(Request::descriptor(), rooms, recall);
        },
        [recall, failure](ErrorCode code, const std::string& errmsg, const std::shared_ptr<Reply>&) {
            LogGlobal(failure, code, errmsg);
            // The cached list stays as it was. Receivers get an empty any and must check for a
            // value before casting it to RoomListPtr; a success with no rooms still carries a
            // list.
            ServerCMD::FunctionInvoke(Request::descriptor(), std::any(), recall);
        });
}

template <class Request, class Reply>
void SendRoomNodes(const Request& request, const char* format, ServerCMD::RoomNodesCallback onResponse) {
    Send<Request, Reply>(
        request,
        [onResponse](const std::shared_ptr<Reply>& reply) {
            // Shares ownership of the reply while pointing at its node field. A failure answers a
            // null pointer instead, so callers can tell it from a reply with no nodes.
            Answer(onResponse, ServerCMD::RoomNodes(reply, &reply->room_nodes()));
        },
        [onResponse, format](ErrorCode code, const std::string& errmsg, const std::shared_ptr<Reply>& reply) {
            LogFormat(format, code, errmsg, reply.get());
            Answer(onResponse, ServerCMD::RoomNodes());
        });
}

// A commit's failure: the line, then (false, none); nothing changes.
std::function<void(ErrorCode, const std::string&, const std::shared_ptr<google::protobuf::Message>&)>
CommitFailure(const char* format, ServerCMD::CommitCallback onResponse) {
    // Takes the reply as the Message base so that both commit commands, whose reply types differ,
    // can use it; their typed failure lambdas forward to it.
    return [format, onResponse](ErrorCode code, const std::string& errmsg,
                                const std::shared_ptr<google::protobuf::Message>& reply) {
        LogFormat(format, code, errmsg, reply.get());
        Answer(onResponse, false, std::shared_ptr<SCommitRoom>());
    };
}

}  // namespace

void ServerCMD::FunctionInvoke(const google::protobuf::Descriptor* requestType, const std::any& serverData,
                               const Recall& recall, const CMDDelegate::Args& args) {
    // An empty recall is skipped, but the listeners still run, so a screen may rely on its
    // registration alone.
    if (recall) recall(serverData);
    CMDDelegate::Instance().Invoke(requestType, serverData, args);
}

std::shared_ptr<Goods> ServerCMD::ItemToGoods(std::shared_ptr<const Item> item) {
    return std::make_shared<Goods>(std::move(item));
}

void ServerCMD::GetGuideRoom(Recall recall) {
    auto request = std::make_shared<CGetGuideRoom>();
    request->set_room_id(GuideRooms::GetGuideRoomId());
    _nowIMsg = request;
    Send<CGetGuideRoom, SGetGuideRoom>(
        *request,
        [recall](const std::shared_ptr<SGetGuideRoom>& reply) {
            std::any result;
            // Without a room the result stays empty and the cache is left alone, so receivers see
            // the same as after a failure.
            if (reply->has_room()) {
                const std::shared_ptr<Room> room(reply, reply->mutable_room());
                // Cached as a list of one, while the recall and the listeners get the room pointer
                // itself, not a list.
                CachedDataRoomList::Instance().SetListRoomData(
                    std::make_shared<CachedDataRoomList::RoomList>(CachedDataRoomList::RoomList{room}));
                result = room;
            }
            FunctionInvoke(CGetGuideRoom::descriptor(), result, recall);
        },
        [recall](ErrorCode code, const std::string& errmsg, const std::shared_ptr<SGetGuideRoom>&) {
            LogGlobal("获取新手引导房间请求失败", code, errmsg);
            FunctionInvoke(CGetGuideRoom::descriptor(), std::any(), recall);
        });
}

void ServerCMD::GetListLiveRoom(Recall recall) {
    SendRoomList<CListRoom, SListRoom>("获取活动房间列表请求失败", std::move(recall));
}

void ServerCMD::GetListVotingRoom(Recall recall) {
    SendRoomList<CListCommittedRoom, SListCommittedRoom>("获取待评分房间列表请求失败", std::move(recall));
}

void ServerCMD::GetListPastRoom(Recall recall) {
    SendRoomList<CListFinishRoom, SListFinishRoom>("获取已完成评分房间列表请求失败", std::move(recall));
}

void ServerCMD::GetRoomNode(uint32_t roomId, RoomNodesCallback onResponse) {
    CRoomNode request;
    request.set_room_id(roomId);
    MirelSDK::DebugUtil::Log("CRoomNode: {0}", TextOf(&request));
    SendRoomNodes<CRoomNode, SRoomNode>(
        request, "On GetRoomNode Response, error : {0},  msg: {1},  resp = {2}", std::move(onResponse));
}

void ServerCMD::GetAllRoomNode(RoomNodesCallback onResponse) {
    SendRoomNodes<CGetNodeList, SGetNodeList>(CGetNodeList(),
                                              "On CGetNodeList Response, error : {0},  msg: {1},  resp = {2}",
                                              std::move(onResponse));
}

void ServerCMD::SaveRoom(uint32_t roomId, const RoomManager::ItemDataMap& itemDatas,
                         FlagCallback onResponse) {
    std::deque<PendingSave>& saves = PendingSaves();
    // A save sent by a request pipeline that has gone since never answers; nor do those queued behind it.
    if (!saves.empty() && !saves.front().sentBy) saves.clear();
    // The request is filled now, so a save that has to wait keeps the placement as it was at this
    // call, whatever happens to itemDatas later.
    PendingSave save;
    *save.request.mutable_room_data() = RoomDataOf(roomId, itemDatas, false);
    save.onResponse = std::move(onResponse);
    saves.push_back(std::move(save));
    // A size of 1 means nothing else is in flight. If A is still unanswered when B is made, the
    // size is 2 and B waits until OnSaveAnswered sends it.
    if (saves.size() == 1) SendOldestSave();
}

void ServerCMD::GetRoomRecord(uint32_t roomId, FlagCallback onResponse) {
    CGetRoomRecord request;
    request.set_room_id(roomId);
    Send<CGetRoomRecord, SGetRoomRecord>(
        request,
        [onResponse](const std::shared_ptr<SGetRoomRecord>& reply) {
            // The record goes to the manager first, because the callback carries only a flag.
            DecoratingRoomManager::Instance().OnGetRoomRecord(reply);
            Answer(onResponse, true);
        },
        [onResponse](ErrorCode code, const std::string& errmsg,
                     const std::shared_ptr<SGetRoomRecord>& reply) {
            LogFormat("On SGetRoomRecord Response, error : {0},  msg: {1},  resp = {2}", code, errmsg,
                      reply.get());
            Answer(onResponse, false);
        });
}

void ServerCMD::CommitRoom(uint32_t roomId, const std::string& activityId, uint32_t pigBankAllValue,
                           const RoomManager::ItemDataMap& itemDatas, CommitCallback onResponse) {
    // Collects each ad item's id once: items 7 (ad), 9 (not ad) and 7 (ad) give just 7. It is
    // built before sending and captured by value, so the reply handler does not depend on
    // itemDatas still existing.
    std::vector<uint32_t> adsItems;
    for (const auto& [nodeId, item] : itemDatas) {
        const auto id = static_cast<uint32_t>(item->itemTId);
        if (item->isFromAds && std::find(adsItems.begin(), adsItems.end(), id) == adsItems.end())
            adsItems.push_back(id);
    }
    CCommitRoom request;
    *request.mutable_room_data() = RoomDataOf(roomId, itemDatas, true);
    request.set_piggy_collect(pigBankAllValue);
    request.set_activity_id(activityId);
    request.set_version(AssetVersionCode());
    const auto failure =
        CommitFailure("On CommitRoom Response , error : {0},  msg: {1},  resp = {2}", onResponse);
    Send<CCommitRoom, SCommitRoom>(
        request,
        [roomId, adsItems, onResponse](const std::shared_ptr<SCommitRoom>& reply) {
            _AfterCommit(roomId, adsItems, reply, onResponse);
        },
        [failure](ErrorCode code, const std::string& errmsg, const std::shared_ptr<SCommitRoom>& reply) {
            failure(code, errmsg, reply);
        });
}

// The order matters: both analytics blocks read the player's counts from before the commit, then
// the bag is applied and the room cache reset, and only then does the caller hear, so its callback
// sees the new state.
void ServerCMD::_AfterCommit(uint32_t roomId, const std::vector<uint32_t>& adsItems,
                             const std::shared_ptr<SCommitRoom>& reply, const CommitCallback& onResponse) {
    const std::shared_ptr<Bag> bag = BagOf(reply);
    if (bag) {
        Analytics("CommitRoom", [&] {
            BagDifferenceReport::Send(*bag, {BiEventHome::ITEM_CHANGE_REASON_USE_DECOR},
                                      {BiEventHome::ITEM_CHANGE_REASON_SUBMIT_DESIGN},
                                      BiEventHome::GAME_POSITION_NONE, roomId);
        });
    }
    Analytics("CommitRoom", [&] {
        for (const uint32_t id : adsItems) {
            const std::shared_ptr<Goods> goods =
                CachedItemData::Instance().GetGoodsById(static_cast<int32_t>(id));
            if (!goods) continue;
            // An ad item is reported with a change of 0 beside the count owned before the bag is
            // applied, so 4 owned sends 0 and 4. This is separate from the bag report and happens
            // even when the reply has no bag.
            BIItemChangeReason::SetData(
                BiEventHome::ITEM_CHANGE_REASON_USE_DECOR, BiEventHome::GAME_POSITION_NONE,
                BIBase::GetBiItemType(static_cast<int32_t>(id)), 0,
                static_cast<uint64_t>(UserData::Registered().GetItemOwnedCount(static_cast<int32_t>(id))),
                roomId, BIBase::GetFunitureType(goods->itemType()), id, "ad_decor", "", "");
        }
    });
    MirelSDK::DebugUtil::Log("SCommitRoom Received : " + TextOf(reply.get()));
    ApplyBag(bag);
    // An unset protobuf field reads as a default record, so its presence is tested and null passed
    // to mean that there is none.
    CachedDataRoomList::Instance().RoomCommitResetData(reply->has_room_record() ? &reply->room_record()
                                                                                : nullptr);
    Answer(onResponse, true, reply);
    // Fetches the live rooms again after the commit, which also makes that request the current
    // _nowIMsg. The recall ignores its data, so the download starts even if the list request
    // fails.
    GetListLiveRoom([](const std::any&) { BackStageDownLoadManager::Instance().DownLoadRoom3DRes(); });
}

void ServerCMD::CommitGuideRoom(uint32_t roomId, const RoomManager::ItemDataMap& itemDatas,
                                CommitCallback onResponse) {
    CCommitNewPlayerRoom request;
    *request.mutable_room_data() = RoomDataOf(roomId, itemDatas, false);
    request.set_version(AssetVersionCode());
    const auto failure =
        CommitFailure("On CommitGuideRoom Response , error : {0},  msg: {1},  resp = {2}", onResponse);
    Send<CCommitNewPlayerRoom, SCommitNewPlayerRoom>(
        request,
        [roomId, onResponse](const std::shared_ptr<SCommitNewPlayerRoom>& reply) {
            // CommitCallback takes an SCommitRoom, so the guide reply's record and bag are copied
            // into one.
            auto commit = std::make_shared<SCommitRoom>();
            *commit->mutable_room_record() = reply->room_record();
            // mutable_bag would create a bag, so the test keeps has_bag false for the caller when
            // the server sent none.
            if (reply->has_bag()) *commit->mutable_bag() = reply->bag();
            const std::shared_ptr<Bag> bag = BagOf(reply);
            if (bag) {
                // Each group has two reasons, so every reported item or balance change gives two
                // events.
                Analytics("CommitGuideRoom", [&] {
                    BagDifferenceReport::Send(
                        *bag,
                        {BiEventHome::ITEM_CHANGE_REASON_TUTORIAL, BiEventHome::ITEM_CHANGE_REASON_USE_DECOR},
                        {BiEventHome::ITEM_CHANGE_REASON_TUTORIAL,
                         BiEventHome::ITEM_CHANGE_REASON_SUBMIT_DESIGN},
                        BiEventHome::GAME_POSITION_NONE, roomId);
                });
            }
            // The caller hears before the bag is applied, the reverse of _AfterCommit, so player
            // state read in this callback is still the old one. The room cache is not reset here
            // and the live list is not fetched again.
            Answer(onResponse, true, commit);
            ApplyBag(bag);
        },
        [failure](ErrorCode code, const std::string& errmsg,
                  const std::shared_ptr<SCommitNewPlayerRoom>& reply) { failure(code, errmsg, reply); });
}

// Makes up a successful reply without contacting the server. It has no bag and touches no cache.
// The experience values are fixed and independent: three items give rows adding up to 300, while
// the record still says 10000.
void ServerCMD::ClientTestCommitRoom(uint32_t roomId, const RoomManager::ItemDataMap& itemDatas,
                                     CommitCallback onResponse) {
    auto reply = std::make_shared<SCommitRoom>();
    RoomRecord& record = *reply->mutable_room_record();
    record.set_room_id(roomId);
    record.set_exp(10000);
    for (const auto& [nodeId, item] : itemDatas) {
        RoomRecord::RoomItem& row = *record.add_room_items();
        row.set_node_id(static_cast<uint32_t>(item->nodeId));
        row.set_item_id(static_cast<uint32_t>(item->itemTId));
        row.set_exp(100);
    }
    Answer(onResponse, true, reply);
}

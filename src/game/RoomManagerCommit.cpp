// RoomManager: the save and its restore, the local commit check, the commit reply, the room values and
// the last commit.
#include <algorithm>
#include <utility>
#include <vector>

#include "framework/utils/StringUtils.h"
#include "game/GuideRooms.h"
#include "game/commands/ServerCMD.h"
#include "game/RoomManager.h"
#include "game/player/CachedItemData.h"
#include "game/player/UserUtils.h"
#include "game/room/DecoratingRoomManager.h"
#include "game/room/TempUseItemData.h"
#include "game/room/RoomManagerSupport.h"
#include "net/ui/UISeam.h"
#include "platform/engine/Log.h"

using RoomManagerSupport::Error;
using RoomManagerSupport::OwnedCount;

namespace {

constexpr const char* kCommitFailedHint = "&key.UI_ROOMDECO_TASKSUBMIT_FAILED_Content";
constexpr uint32_t kCashId = 1002;
constexpr uint32_t kGemId = 1003;

}  // namespace

// Compares how often each item is placed with how many are owned, then refuses if previews remain.
// An item placed on three nodes with two owned fails the first test. The check stops at the first
// failure and logs just that one.
bool RoomManager::CheckCommit() const {
    std::vector<std::pair<int32_t, int32_t>> counts;
    if (_curRoomNodeItem) {
        for (const auto& [nodeId, record] : *_curRoomNodeItem) {
            // Items obtained through an advert are not owned, so counting them would make the
            // commit fail.
            if (record->isFromAds) continue;
            const int32_t itemId = record->itemTId;
            const auto found = std::find_if(counts.begin(), counts.end(),
                                            [itemId](const auto& count) { return count.first == itemId; });
            if (found == counts.end()) {
                counts.emplace_back(record->itemTId, 1);
            } else {
                ++found->second;
            }
        }
    }
    for (const auto& [itemId, count] : counts) {
        const int32_t owned = OwnedCount(itemId);
        if (owned < count) {
            Error("{0}.CheckCommit failed, item[{1}] not enough, current count: {2}, use count : {3}",
                  engine::TypeName<RoomManager>(), itemId, owned, count);
            return false;
        }
    }
    if (_itemNotBuy && !_itemNotBuy->empty()) {
        const ItemData& oldest = *_itemNotBuy->front();
        Error("{0}.CheckCommit failed, item not buy, node = {1}, item id = {2}", engine::TypeName<RoomManager>(),
              oldest.nodeId, oldest.itemTId);
        return false;
    }
    return true;
}

void RoomManager::S2C_OnCommitResponse(bool success, const std::shared_ptr<SCommitRoom>& reply) {
    // Comes first because the overlay raised by C2S_Commit has to go on success and on failure
    // alike.
    UISeam::Get().HideUIWaiting();
    if (!success) {
        UISeam::Get().ShowHint(RoomManagerSupport::Localized(kCommitFailedHint));
        return;
    }
    // Stored and counted before the event, so that listeners can already read this commit through
    // GetLastCommitRoomRecord. A failed commit leaves the previous record and the count alone.
    _lastCommitSuccess = reply;
    ++_clientTodayCommitRoomCount;
    _onRoomCommit.Raise();
}

// The pointer reaches into the stored reply, so do not keep it past the next successful commit,
// which replaces that reply.
const RoomRecord* RoomManager::GetLastCommitRoomRecord() const {
    return _lastCommitSuccess && _lastCommitSuccess->has_room_record() ? &_lastCommitSuccess->room_record() : nullptr;
}

// The value is in gems: cash prices go through Cash2Gem, gem prices are added directly, and goods
// with another price type or no goods entry add nothing. Without includeItem the result is 0.
uint64_t RoomManager::GetCurrentRoomValue(bool includeItem) const {
    if (!includeItem || !_curRoomNodeItem) return 0;
    uint64_t value = 0;
    for (const auto& [nodeId, record] : *_curRoomNodeItem) {
        const std::shared_ptr<Goods> goods = CachedItemData::Instance().GetGoodsById(record->itemTId);
        if (!goods) continue;
        const uint32_t priceType = StringUtils::StringToUInt(goods->itemPriceType());
        if (priceType == kCashId) {
            value += static_cast<uint64_t>(UserUtils::Cash2Gem(goods->itemPrice()));
        } else if (priceType == kGemId) {
            value += goods->itemPrice();
        }
    }
    return value;
}

uint64_t RoomManager::GetRoomValue(int32_t roomId, bool includeItem) const {
    return IsRoomDesigning(roomId) ? GetCurrentRoomValue(includeItem) : 0;
}

// Adds the prices as they stand, without conversion: 300 in cash and 20 in gems give 320, which is
// not the gem value that GetCurrentRoomValue computes.
uint32_t RoomManager::GetAllItemValues() const {
    if (!_curRoomNodeItem) return 0;
    uint32_t value = 0;
    for (const auto& [nodeId, record] : *_curRoomNodeItem) {
        if (const std::shared_ptr<Goods> goods = CachedItemData::Instance().GetGoodsById(record->itemTId)) {
            value += goods->itemPrice();
        }
    }
    return value;
}

// The reply just files the nodes through S2C_OnRoomNodeCfg; it does not resume a LoadRoom that
// stopped for lack of them.
void RoomManager::C2S_GetRoomNodeCfg(uint32_t roomId) {
    ServerCMD::GetRoomNode(roomId, [this](const ServerCMD::RoomNodes& roomNodes) { S2C_OnRoomNodeCfg(roomNodes); });
}

void RoomManager::C2S_Save() {
    if (!_curRoomCfg) {
        engine::Log::Error("Commit Failed, current room cfg is null");
        return;
    }
    const bool empty = !_curRoomNodeItem || _curRoomNodeItem->empty();
    if (empty && !_curRoomSaved) return;
    ServerCMD::SaveRoom(_curRoomCfg->room_id(), _CurRoomNodeItem(), [this](bool) { S2C_OnSaveResponse(); });
    // Set on sending, without waiting for the reply. After a save with one item, removing it and
    // saving sends the empty room once and clears the flag, so another save sends nothing.
    _curRoomSaved = !empty;
}

// First half of a restore: wait for recall to report success, then call RestoreSavedRoom for the
// loaded room.
void RoomManager::C2S_GetRoomRecord(uint32_t roomId, std::function<void(bool)> recall) {
    // The record filed after the reply is this reply's, or none.
    DecoratingRoomManager::Instance().Forget(roomId);
    ServerCMD::GetRoomRecord(roomId, std::move(recall));
}

void RoomManager::RestoreSavedRoom() {
    const uint32_t roomId = GetCurrentRoomId();
    // The unit has to exist, though its model may still be loading, so a call right after LoadRoom
    // returned true passes this test.
    if (!_IsRoomLoaded() || GuideRooms::IsGuideRoom(roomId) || GuideRooms::IsGuideRoom2(roomId)) return;
    if (_curRoomNodeItem && !_curRoomNodeItem->empty()) return;
    const DecoratingRoomManager::Record* record = DecoratingRoomManager::Instance().GetRecord(roomId);
    if (record == nullptr || !record->nodeItems) return;
    // Nothing is placed, so no temporary use is left to count on.
    TempUseItemData::Instance().Reset();
    for (const DecoratingRoomManager::RecordItem& item : *record->nodeItems) {
        _AddItem(static_cast<int32_t>(item.nodeId), static_cast<int32_t>(item.itemTid), false);
    }
    // Emptying the restored room and saving must now reach the server, which C2S_Save decides by
    // this flag.
    _curRoomSaved = true;
}

// Recall runs when the server answers; a missing room or a failed local check returns without
// calling it.
void RoomManager::C2S_Commit(const std::string& activityId, uint32_t pigBankAllValue, std::function<void(bool)> recall) {
    if (!_curRoomCfg) {
        engine::Log::Error("Commit Failed, current room cfg is null");
        return;
    }
    const uint32_t roomId = _curRoomCfg->room_id();
    const bool guideRoom = GuideRooms::IsGuideRoom(roomId);
    // A local refusal sends nothing and leaves no overlay behind.
    if (!guideRoom && !CheckCommit()) {
        UISeam::Get().ShowHint(RoomManagerSupport::Localized(kCommitFailedHint));
        return;
    }
    UISeam::Get().ShowUIWaiting({kCommitWaiting, {}});
    // This empty map dies when the function returns, so the commands below must read the items
    // during the call and not keep the reference.
    const ItemDataMap none;
    const ItemDataMap& items = _curRoomNodeItem ? *_curRoomNodeItem : none;
    auto callback = [this, recall = std::move(recall)](bool success, const std::shared_ptr<SCommitRoom>& reply) {
        // Recall runs before the reply is filed, so inside it the overlay is still up and
        // GetLastCommitRoomRecord still gives the previous commit.
        if (recall) recall(success);
        S2C_OnCommitResponse(success, reply);
    };
    if (guideRoom) {
        ServerCMD::CommitGuideRoom(roomId, items, std::move(callback));
    } else {
        ServerCMD::CommitRoom(roomId, activityId, pigBankAllValue, items, std::move(callback));
    }
}

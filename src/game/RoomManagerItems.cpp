// RoomManager: placing and removing items, dependent nodes, hiding and showing, re-attachment and the
// unbought previews.
#include <algorithm>

#include "analytics/BIBase.h"
#include "analytics/BIGameEvent.h"
#include "assets/deco/PathManager.h"
#include "framework/DebugUtil.h"
#include "framework/RoutineManager.h"
#include "framework/utils/LoggedCall.h"
#include "game/DataVisiter.h"
#include "game/GuideRooms.h"
#include "game/RoomManager.h"
#include "game/player/CachedItemData.h"
#include "game/room/RoomManagerSupport.h"
#include "game/room/RoomModelUtils.h"
#include "game/room/TempUseItemData.h"
#include "net/ui/UISeam.h"
#include "platform/engine/Log.h"

using RoomManagerSupport::Error;
using RoomManagerSupport::OwnedCount;

namespace {

constexpr const char* kTimeoutHint = "&key.UI_NTWORKOVERTIME_Content";

// Returns 0 while no config is available. _AddPreview then still keeps one preview, because it
// evicts only when the list already holds something.
int32_t MaxPreview() {
    const TableMixConfig* config = DataVisiter::Instance ? DataVisiter::Instance->GetTableMixConfig() : nullptr;
    return config ? config->MaxPreview : 0;
}

}  // namespace

bool RoomManager::_InFirstGuideRoom() const {
    return GuideRooms::IsGuideRoom(GetCurrentRoomId());
}

// Creates the map on first use. The readers in this code test _curRoomNodeItem for null instead,
// so a lookup never creates an empty map.
RoomManager::ItemDataMap& RoomManager::_CurRoomNodeItem() {
    if (!_curRoomNodeItem) _curRoomNodeItem = std::make_unique<ItemDataMap>();
    return *_curRoomNodeItem;
}

// Only queues the node id and raises the flag. The set absorbs repeated marks of one node.
void RoomManager::_MarkChanged(int32_t roomNodeId) {
    _oneFrameUpdateNodeIds.insert(roomNodeId);
    _needNotifyUpdateNodes = true;
}

void RoomManager::AddItem(int32_t roomNodeId, int32_t itemTId) {
    _AddItem(roomNodeId, itemTId, true);
}

// Puts an item on a node in place of whatever is there. The record goes into the map at once,
// while its model arrives later through _OnItemLoaded, or _OnAddItemTimeout takes the record out
// again. Both ids are checked before anything is removed, so a bad node or item leaves the present
// placement untouched.
void RoomManager::_AddItem(int32_t roomNodeId, int32_t itemTId, bool reportPlacement) {
    MirelSDK::DebugUtil::Log("AddItem, node id(", roomNodeId, "),  item id(", itemTId, ").");
    if (!_IsRoomLoaded()) {
        engine::Log::Warning("AddItem, no room loaded, please load a room first.");
        return;
    }
    if (!_curRoomNodeCfg.Contains(roomNodeId)) {
        Error("AddItem, no node({0}) in room({1})", roomNodeId, GetCurrentRoomId());
        return;
    }
    const std::shared_ptr<Goods> goods = CachedItemData::Instance().GetGoodsById(itemTId);
    if (!goods) {
        Error("AddItem, no item({0}) in the catalogue for node({1})", itemTId, roomNodeId);
        return;
    }
    LoggedCall(engine::TypeName<RoomManager>(), [&] {
        // The old item must go first: RemoveItem gives back its use count, drops its preview entry
        // and stops its timeout, all of which need the old record still in the map.
        RemoveItem(roomNodeId);
        auto record = std::make_shared<ItemData>(roomNodeId, std::make_unique<Unit>(), false, itemTId);
        _CurRoomNodeItem().Set(roomNodeId, record);
        _curItem2RoomNode[record->item->GetID()] = roomNodeId;
        // The new placement is counted before the comparison. With 2 units owned, the second
        // placement gives 2 < 2 and is covered, and the third gives 2 < 3 and becomes a preview.
        // Guide rooms and ids of 0 or below take no part in the counting.
        if (!_InFirstGuideRoom() && itemTId > 0) {
            const int32_t count = TempUseItemData::Instance().AddCount(itemTId, 1);
            if (OwnedCount(itemTId) < count) _AddPreview(record);
        }
        // Raised before Load, since _OnItemLoaded clears it. The record is in the map by now too,
        // so a callback that ran at once would already find it through GetItem.
        _needShowHideItem = true;
        // The callback holds the record weakly, so a load that ends after the item was removed
        // finds nothing to lock and does not keep the record alive.
        const std::weak_ptr<ItemData> weak = record;
        record->item->Load(
            PathManager::GetFullUrlFormResPath(goods->url3dFullUrl()), false, "",
            [this, weak, reportPlacement](engine::Ref<engine::SceneObject> model) {
                _OnItemLoaded(weak, model, reportPlacement);
            },
            {});
        // RemoveItem hid the items on dependent nodes. They are shown again here without waiting
        // for the model, and attached once more when it has loaded.
        _UpdateDependentNodes(roomNodeId);
        if (RoutineManager::Instance != nullptr) {
            record->coOnAddItem = RoutineManager::Instance->StartRoutine(_OnAddItemTimeout(this, roomNodeId, itemTId));
        }
    });
}

// Evicts the oldest preview when the limit is reached. With MaxPreview at 3, a fourth preview
// takes the first one off its node.
void RoomManager::_AddPreview(const ItemDataPtr& record) {
    if (!_itemNotBuy) _itemNotBuy.emplace();
    if (!_itemNotBuy->empty() && static_cast<int32_t>(_itemNotBuy->size()) >= MaxPreview()) {
        // RemoveItem also takes the record out of _itemNotBuy through _RemoveFromPreviews, so
        // there is no pop here. The new record joins the list only afterwards and cannot be the
        // one evicted.
        RemoveItem(_itemNotBuy->front()->nodeId);
    }
    _itemNotBuy->push_back(record);
}

void RoomManager::_OnItemLoaded(const std::weak_ptr<ItemData>& weak, const engine::Ref<engine::SceneObject>& model,
                                bool reportPlacement) {
    const ItemDataPtr record = weak.lock();
    // Without a model the record stays on its node, still unloaded, and is left to the timeout
    // routine.
    if (!model || !record) return;
    _ReAttachItem(*record, nodeAffectLevel);
    // Reported only after a successful load, so a placement that times out is not counted as a
    // selection.
    if (reportPlacement) SetBI(record->nodeId, record->itemTId);
    _UpdateDependentNodes(record->nodeId);
    _needShowHideItem = false;
}

// Takes ids rather than a record, because the node may have been emptied or refilled during the
// wait. Everything is looked up again after it.
engine::Routine RoomManager::_OnAddItemTimeout(RoomManager* self, int32_t roomNodeId, int32_t itemTId) {
    co_await engine::Seconds{kItemLoadTimeout};
    if (!self->_curRoomCfg) co_return;
    const ItemData* record = self->GetItem(roomNodeId);
    // Gives up unless the same item is still on the node and still not loaded.
    if (record == nullptr || record->itemTId != itemTId || record->item->IsLoaded()) co_return;
    UISeam::Get().ShowHint(RoomManagerSupport::Localized(kTimeoutHint));
    self->RemoveItem(roomNodeId);
}

// Takes the item off a node and undoes what _AddItem set up: use count, preview entry, unit id
// lookup, timeout and map entry. An empty node is no error.
void RoomManager::RemoveItem(int32_t roomNodeId) {
    if (!_IsRoomLoaded()) {
        engine::Log::Error("RemoveItem, no room loaded, please load a room first.");
        return;
    }
    LoggedCall(engine::TypeName<RoomManager>(), [&] {
        const ItemDataPtr* found = _curRoomNodeItem ? _curRoomNodeItem->Find(roomNodeId) : nullptr;
        if (found == nullptr) return;
        // A copy of the shared pointer, because found points into the map and the record must
        // outlive its removal from the map and the preview list.
        const ItemDataPtr record = *found;
        _oneFrameUpdateNodeIds.insert(roomNodeId);
        // Moves dependent items under _hideRoot before this item's own node is detached and
        // disposed of.
        for (const ItemDataPtr& dependent : _DependentItems(roomNodeId)) _HideItem(*dependent);
        if (const std::vector<int32_t>* dependents = _DependentNodes(roomNodeId)) {
            _oneFrameUpdateNodeIds.insert(dependents->begin(), dependents->end());
        }
        // An item got by an advert already gave back its count and preview entry in
        // SetItemGotByAds. Releasing it again would lower the count twice.
        if (record->itemTId > 0 && !record->isFromAds) {
            TempUseItemData::Instance().RemoveCount(record->itemTId, 1);
            _RemoveFromPreviews(*record);
        }
        _curItem2RoomNode.erase(record->item->GetID());
        if (::Node* holder = record->item->Node()) holder->SetParent({}, true);
        record->item->Dispose();
        // If the routine kept running and the same item were placed here again, the old timer
        // would match the new record and could remove it too early.
        if (record->coOnAddItem && RoutineManager::Instance) RoutineManager::Instance->StopRoutine(record->coOnAddItem);
        // Must come before the re-attachment: GetItem then finds no master on this node, and the
        // items it pushed are attached with a null master.
        _curRoomNodeItem->Remove(roomNodeId);
        // Level 2 reaches the items affected by this node and those affected by them in turn, then
        // stops.
        _ReAttachPushedItems(roomNodeId, 2);
        // The freed unit may now cover a preview of the same item.
        _ReexaminePreviews();
    });
    // Stands outside the lambda, so it is also set when the node held nothing.
    _needNotifyUpdateNodes = true;
}

// The pointer is borrowed: it stays good only until the node's item is replaced or removed, so
// look it up again after a wait.
RoomManager::ItemData* RoomManager::GetItem(int32_t roomNodeId) const {
    if (!_IsRoomLoaded()) {
        engine::Log::Error("GetItem, no room loaded, please load a room first.");
        return nullptr;
    }
    const ItemDataPtr* found = _curRoomNodeItem ? _curRoomNodeItem->Find(roomNodeId) : nullptr;
    return found ? found->get() : nullptr;
}

// Unlike GetItem, logs nothing when no room is loaded and just answers false.
bool RoomManager::IsItemReady(int32_t nodeId) const {
    const ItemDataPtr* found = _curRoomNodeItem ? _curRoomNodeItem->Find(nodeId) : nullptr;
    return found != nullptr && (*found)->item->IsLoaded();
}

// Returns 0 when no placed unit has this id.
int32_t RoomManager::GetNodeIdByItemUnitId(int32_t unitId) const {
    if (!_IsRoomLoaded()) {
        engine::Log::Error("GetNodeIdByItemUnitId, no room loaded, please load a room first.");
        return 0;
    }
    const auto found = _curItem2RoomNode.find(unitId);
    return found == _curItem2RoomNode.end() ? 0 : found->second;
}

const std::vector<int32_t>* RoomManager::_DependentNodes(int32_t roomNodeId) const {
    const auto found = _curRoomNodeTree.find(roomNodeId);
    return found == _curRoomNodeTree.end() ? nullptr : &found->second;
}

// Returns shared copies, so callers can hide or show items without walking the map. Dependent
// nodes that carry no item are left out.
std::vector<RoomManager::ItemDataPtr> RoomManager::_DependentItems(int32_t roomNodeId) const {
    std::vector<ItemDataPtr> items;
    const std::vector<int32_t>* dependents = _DependentNodes(roomNodeId);
    if (dependents == nullptr || !_curRoomNodeItem) return items;
    for (const int32_t nodeId : *dependents) {
        if (const ItemDataPtr* record = _curRoomNodeItem->Find(nodeId)) items.push_back(*record);
    }
    return items;
}

// Marks the dependent nodes as well as the node itself, including those with no item, whose state
// may change with their parent's.
void RoomManager::_UpdateDependentNodes(int32_t roomNodeId) {
    _oneFrameUpdateNodeIds.insert(roomNodeId);
    for (const ItemDataPtr& dependent : _DependentItems(roomNodeId)) _ShowItem(*dependent);
    if (const std::vector<int32_t>* dependents = _DependentNodes(roomNodeId)) {
        _oneFrameUpdateNodeIds.insert(dependents->begin(), dependents->end());
    }
    _needNotifyUpdateNodes = true;
}

// The flag is set even when the unit has no scene node yet; only the move under _hideRoot needs
// one.
void RoomManager::_HideItem(ItemData& record) {
    record.hideWithoutParent = true;
    ::Node* holder = record.item->Node();
    if (holder == nullptr) return;
    holder->SetActive(false);
    holder->SetParent(_hideRoot->Transform(), false);
}

// Re-attaching is what brings the holder back from _hideRoot to its room node; activating it alone
// would leave it there.
void RoomManager::_ShowItem(ItemData& record) {
    record.hideWithoutParent = false;
    if (::Node* holder = record.item->Node()) holder->SetActive(true);
    _ReAttachItem(record, nodeAffectLevel);
}

// Attaches the unit to its node, passing the unit on the affecting node as master, or null if
// there is none or that node is empty. The level bounds the recursion: 3 covers this item, those
// it affects and those they affect. It also ends the walk if node configs affect each other in a
// circle.
void RoomManager::_ReAttachItem(const ItemData& record, int level) {
    const engine::Ref<engine::Transform> node = _GetNodeTransform(record.nodeId);
    const RoomNode* config = GetRoomNodeCfg(record.nodeId);
    const auto masterId = config ? static_cast<int32_t>(config->node_effect_id()) : 0;
    Unit* master = nullptr;
    if (masterId != 0) {
        MirelSDK::DebugUtil::Log("_ReAttachItem, node(", record.nodeId, ") affected by node", masterId);
        if (const ItemData* masterRecord = GetItem(masterId)) master = masterRecord->item.get();
    }
    RoomModelUtils::AttachUnit(*record.item, node, master);
    if (level - 1 >= 1) _ReAttachPushedItems(record.nodeId, level - 1);
}

void RoomManager::_ReAttachPushedItems(int32_t masterNodeId, int level) {
    if (!_curRoomNodeItem) return;
    // Matches are collected first, so the recursive attachment does not run inside this walk of
    // the map.
    std::vector<ItemDataPtr> pushed;
    for (const auto& [nodeId, record] : *_curRoomNodeItem) {
        const RoomNodePtr* config = _curRoomNodeCfg.Find(nodeId);
        if (config && static_cast<int32_t>((*config)->node_effect_id()) == masterNodeId) pushed.push_back(record);
    }
    for (const ItemDataPtr& record : pushed) _ReAttachItem(*record, level);
}

// Previews.

bool RoomManager::NotBuyItem(const ItemData& data) const {
    // Compares records by address, not item id: of two placements of one item, one may be covered
    // and the other a preview.
    return _itemNotBuy && std::any_of(_itemNotBuy->begin(), _itemNotBuy->end(),
                                      [&](const ItemDataPtr& preview) { return preview.get() == &data; });
}

void RoomManager::_RemoveFromPreviews(const ItemData& record) {
    if (_itemNotBuy) _itemNotBuy->remove_if([&](const ItemDataPtr& preview) { return preview.get() == &record; });
}

// Finds the oldest preview of the item, since new ones are appended; 0 means none.
int32_t RoomManager::GetNodeIdWhereNotBuyItemOnIt(int32_t itemTId) const {
    if (!_itemNotBuy) return 0;
    for (const ItemDataPtr& preview : *_itemNotBuy) {
        if (preview->itemTId == itemTId) return preview->nodeId;
    }
    return 0;
}

// Counts every placement of the item, previews and advert items included, so it can exceed the
// count in TempUseItemData.
uint32_t RoomManager::GetCurrentRoomItemUsedCount(int32_t itemTId) const {
    if (!_curRoomNodeItem) return 0;
    return static_cast<uint32_t>(std::count_if(_curRoomNodeItem->begin(), _curRoomNodeItem->end(),
                                               [&](const auto& entry) { return entry.second->itemTId == itemTId; }));
}

void RoomManager::SetItemGotByAds(int32_t nodeId) {
    ItemData* record = GetItem(nodeId);
    // A second advert for the same placement releases nothing more.
    if (record == nullptr || record->isFromAds) return;
    // From here on RemoveItem leaves the use count alone for this record.
    record->isFromAds = true;
    if (record->itemTId > 0) {
        TempUseItemData::Instance().RemoveCount(record->itemTId, 1);
        _RemoveFromPreviews(*record);
    }
    _MarkChanged(nodeId);
}

// Rebuilds the counts from the placed items by the same rules as _AddItem, leaving out advert
// items. In a guide room they stay at their reset state. The preview list is not touched.
void RoomManager::RecountTempUse() {
    TempUseItemData& uses = TempUseItemData::Instance();
    uses.Reset();
    if (_InFirstGuideRoom() || !_curRoomNodeItem) return;
    for (const auto& [nodeId, record] : *_curRoomNodeItem) {
        if (record->itemTId > 0 && !record->isFromAds) uses.AddCount(record->itemTId, 1);
    }
}

// The ids passed in are not used; every previewed item is examined.
void RoomManager::UpdateItemNotBuy(const std::vector<int32_t>&) {
    _ReexaminePreviews();
}

// Turns previews into ordinary placements where the owned units now suffice. The items stay in the
// room; only their preview entries go.
void RoomManager::_ReexaminePreviews() {
    if (_InFirstGuideRoom() || !_curRoomNodeItem || !_itemNotBuy || _itemNotBuy->empty()) return;
    // The distinct ids are gathered first because the loop below erases from the list.
    std::vector<int32_t> ids;
    for (const ItemDataPtr& preview : *_itemNotBuy) {
        if (std::find(ids.begin(), ids.end(), preview->itemTId) == ids.end()) ids.push_back(preview->itemTId);
    }
    for (const int32_t id : ids) {
        const auto previews = static_cast<int32_t>(std::count_if(
            _itemNotBuy->begin(), _itemNotBuy->end(), [&](const ItemDataPtr& preview) { return preview->itemTId == id; }));
        // Units left after the placements that are not previews. With 3 owned, 4 in use and 2 of
        // those previews, 3 - (4 - 2) = 1, so the oldest preview is released and the other stays.
        // Zero or less releases none.
        int32_t covered = OwnedCount(id) - (TempUseItemData::Instance().GetCount(id) - previews);
        for (auto preview = _itemNotBuy->begin(); preview != _itemNotBuy->end() && covered > 0;) {
            if ((*preview)->itemTId != id) {
                ++preview;
                continue;
            }
            _MarkChanged((*preview)->nodeId);
            preview = _itemNotBuy->erase(preview);
            --covered;
        }
    }
}

void RoomManager::SetBI(int32_t roomNodeId, int32_t itemTId) const {
    if (_InFirstGuideRoom()) return;
    // An item missing from the catalogue is still reported, with type 0.
    const std::shared_ptr<Goods> goods = CachedItemData::Instance().GetGoodsById(itemTId);
    BIGameEvent::SetData(BiEventHome::GAME_EVENT_FUNNEL_ROOM2_SELECT_DECOR_1, BiEventHome::GAME_POSITION_NONE,
                         "success", std::to_string(goods ? goods->itemType() : 0), BIBase::GetNodeType(roomNodeId), "",
                         0, false);
}

/*
 * Runs the decorating room that is loaded at the moment, from its server node configuration to its
 * model, camera and the scene points where items go. Node configurations are filed per room as
 * replies arrive, and LoadRoom needs the room's entry to be there before it builds anything.
 * Loading first unloads the old room, then copies the nodes into per-room maps, starts the model
 * load and places the camera. The node queries read those maps together with the placed items.
 * Changed node ids gather in one set that Update hands to the listeners.
 */
#include "game/RoomManager.h"

#include <filesystem>
#include <utility>

#include "assets/NewDecoAssetManager.h"
#include "assets/deco/PathManager.h"
#include "framework/CameraManager.h"
#include "framework/DebugUtil.h"
#include "framework/RoutineManager.h"
#include "framework/SceneObjectFactory.h"
#include "framework/utils/LoggedCall.h"
#include "framework/utils/StringUtils.h"
#include "game/GuideRooms.h"
#include "game/cache/CachedDataRoomList.h"
#include "game/player/UserData.h"
#include "game/room/RoomLoadManager.h"
#include "game/room/RoomManagerSupport.h"
#include "game/room/RoomModelUtils.h"
#include "game/room/RoomView.h"
#include "platform/engine/Log.h"

using RoomManagerSupport::Error;

namespace {

constexpr const char* kHideRootName = "HideNode";
// The download callback stops at 0.99 when all bytes are in; _OnRoomModelLoaded sets the last step
// to 1 once the model exists, so a full bar means a usable model.
constexpr float kDownloadShare = 0.99f;

// The download share of the bar; 0 while nothing is known to be needed.
float DownloadProgress(int downloaded, int needed) {
    if (needed <= 0) return 0;
    // The cast to double comes before the division, as two ints would give 0 until the end: 50 of
    // 200 yields 0.25 * 0.99 = 0.2475.
    return static_cast<float>(static_cast<double>(downloaded) / needed * kDownloadShare);
}

}  // namespace

RoomManager::RoomManager() : _hideRoot(std::make_unique<Node>()) {}

// The load time-out routines are started with a plain pointer to this manager, so _ClearItems
// stops them here while the members still exist.
RoomManager::~RoomManager() {
    _ClearItems();
}

// Lifecycle.

void RoomManager::OnGameResReady() {
    RoomView& view = RoomView::Instance();
    _camera = CameraManager::MainCamera();
    if (_camera) {
        _camera->GetSceneObject()->SetActive(true);
        _camera->SetEnabled(false);
        _camera->SetViewportRect(view.GetNormalizedViewportRect());
    }
    _hideRoot->SetName(kHideRootName);
    // The token test keeps a second call from registering twice. The listener captures this, so
    // Release has to take it back before the manager goes away.
    if (UserData::Instance != nullptr && !_packageUpdateToken) {
        _packageUpdateToken = UserData::Instance->RegisterOnPackageUpdate(
            [this](const std::vector<int32_t>& itemTids) { UpdateItemNotBuy(itemTids); });
    }
}

void RoomManager::Release() {
    if (_packageUpdateToken && UserData::Instance != nullptr) UserData::Instance->UnRegisterOnPackageUpdate(*_packageUpdateToken);
    // An empty token lets a later OnGameResReady register again.
    _packageUpdateToken.reset();
    CameraManager::DestroyCamera(_camera);
}

void RoomManager::Update(float) {
    if (!_needNotifyUpdateNodes) return;
    if (_onNodesChange.Count() > 0) _onNodesChange.Raise(_oneFrameUpdateNodeIds);
    // The set is emptied even when nobody listens, so a listener added later does not receive old
    // ids.
    _oneFrameUpdateNodeIds.clear();
    _needNotifyUpdateNodes = false;
}

// Node configuration.

void RoomManager::S2C_OnRoomNodeCfg(const RoomNodeList& roomNodes) {
    if (!roomNodes) return;
    for (const RoomNode& node : *roomNodes) {
        // The pointer shares ownership of the whole reply list while pointing at one node in it.
        // The messages are not copied, and the list lives as long as one of its nodes is held. A
        // reply without nodes creates no entry for its room.
        _allRoomCfgServer[static_cast<int32_t>(node.room_id())].TryAdd(static_cast<int32_t>(node.node_id()),
                                                                       RoomNodePtr(roomNodes, &node));
    }
}

// The result points into _allRoomCfgServer. Filing further rooms does not move it, because
// unordered_map keeps its elements in place when it grows.
const RoomManager::NodeCfgMap* RoomManager::GetRoomNodes(int32_t roomId) const {
    const auto found = _allRoomCfgServer.find(roomId);
    if (found != _allRoomCfgServer.end()) return &found->second;
    MirelSDK::DebugUtil::Log("GetRoomNodeList fail,  server room node cfg is null, id = ", roomId);
    return nullptr;
}

// Needs the room record but not the model unit, so it also answers in the state where LoadRoom has
// found the record and stopped before creating the unit.
const RoomManager::NodeCfgMap* RoomManager::GetCurrentRoomNodes() const {
    if (!_curRoomCfg) {
        engine::Log::Error("GetRoomNodeList, no room loaded, please load a room first.");
        return nullptr;
    }
    const auto found = _allRoomCfgServer.find(static_cast<int32_t>(_curRoomCfg->room_id()));
    if (found != _allRoomCfgServer.end()) return &found->second;
    Error("GetRoomNodeList fail,  server room node cfg is null, id = {0}", _curRoomCfg->room_id());
    return nullptr;
}

const RoomNode* RoomManager::GetRoomNodeCfg(int32_t roomNodeId) const {
    if (!_IsRoomLoaded()) {
        engine::Log::Error("GetRoomNodeCfg, no room loaded, please load a room first.");
        return nullptr;
    }
    const RoomNodePtr* node = _curRoomNodeCfg.Find(roomNodeId);
    return node ? node->get() : nullptr;
}

// Room.

bool RoomManager::LoadRoom(uint32_t id, const std::string& path, OnRoomLoaded recall) {
    return LoggedCall(engine::TypeName<RoomManager>(), [&] {
        // Must run before the unload, because it compares the new id with the _curRoomCfg that
        // UnloadCurrentRoom resets.
        _SetLoadingBars(id);
        UnloadCurrentRoom();
        _curRoomCfg = CachedDataRoomList::Instance().GetRoomData(id);
        if (!_curRoomCfg) {
            Error("LoadRoom fail, id = {0}", id);
            return false;
        }
        const auto nodes = _allRoomCfgServer.find(static_cast<int32_t>(id));
        if (nodes == _allRoomCfgServer.end()) {
            MirelSDK::DebugUtil::Log("LoadRoom fail,  no server room node cfg, id = ", id, ", trying request it again");
            C2S_GetRoomNodeCfg(id);
            if (recall) recall({});
            return false;
        }
        _FillCurrentRoomNodes(nodes->second);
        _LoadRoomModel(id, path, std::move(recall));
        // Ties the hide root to the new model's subtree, which is why UnloadCurrentRoom has to
        // move it out again before disposing the unit.
        _room->Node()->AttachChild(_hideRoot.get());
        _PlaceCamera();
        // Raised here for the new record and nodes, and again by _OnRoomModelLoaded when the model
        // is there, so listeners must cope with a room whose model is still loading.
        _onRoomChange.Raise();
        return true;
    });
}

// Going from room 3 to room 5 resets both bars: 3 becomes Loaded or UnLoad and 5 becomes Loading
// or Downing, in each case depending on whether the resource file is on disk. With no current
// room, just the target is set.
void RoomManager::_SetLoadingBars(uint32_t id) {
    RoomLoadingSystem& target = RoomLoadManager::Instance().GetOrAdd(id);
    const auto startTarget = [&] {
        target.InitData();
        target.SetLoadState(CheckRoomResIsPrePared(id) ? RoomLoadingSystem::LOADSTATE::Loading
                                                       : RoomLoadingSystem::LOADSTATE::Downing);
    };
    if (!_curRoomCfg) {
        startTarget();
        return;
    }
    const uint32_t current = _curRoomCfg->room_id();
    // Loading the same room again leaves its bar as it stands.
    if (current == id) return;
    const auto& bars = RoomLoadManager::Instance().DicRoomLoadingSystem;
    if (const auto found = bars.find(current); found != bars.end()) {
        found->second->InitData();
        found->second->SetLoadState(CheckRoomResIsPrePared(current) ? RoomLoadingSystem::LOADSTATE::Loaded
                                                                    : RoomLoadingSystem::LOADSTATE::UnLoad);
    }
    startTarget();
}

// Builds the tree in reverse, from carrier to dependents: node 7 with node_after_id 3 puts 7 in
// the list under 3. A node_after_id of 0 means that the node sits on the room model itself and
// gets no tree entry.
void RoomManager::_FillCurrentRoomNodes(const NodeCfgMap& nodes) {
    for (const auto& [nodeId, node] : nodes) {
        _curRoomNodeCfg.TryAdd(nodeId, node);
        if (node->node_after_id() != 0) {
            _curRoomNodeTree[static_cast<int32_t>(node->node_after_id())].push_back(nodeId);
        }
    }
}

void RoomManager::_LoadRoomModel(uint32_t id, const std::string& path, OnRoomLoaded recall) {
    _room = std::make_unique<Unit>();
    const std::string& modelPath = path.empty() ? _curRoomCfg->resource_full_url() : path;
    const bool needDownFromPoint = !GuideRooms::IsGuideRoom(id) && !GuideRooms::IsGuideRoom2(id);
    // The progress callback keeps this plain pointer, so the bar's entry in RoomLoadManager must
    // stay in place until the load ends.
    RoomLoadingSystem* bar = &RoomLoadManager::Instance().GetOrAdd(id);
    _room->Load(
        modelPath, needDownFromPoint, _curRoomCfg->resource_md5(),
        [this, id, recall = std::move(recall)](engine::Ref<engine::SceneObject> model) {
            _OnRoomModelLoaded(id, model, recall);
        },
        [bar](int downloaded, int needed) { bar->_realValue = DownloadProgress(downloaded, needed); });
}

// Recall runs on failure too, with a null model; the bar, the lights and the probes are then left
// untouched.
void RoomManager::_OnRoomModelLoaded(uint32_t id, const engine::Ref<engine::SceneObject>& model,
                                     const OnRoomLoaded& recall) {
    if (model) {
        _lights = model->GetComponentsInChildren<engine::Light>(true);
        _reflectionProbes = model->GetComponentsInChildren<engine::ReflectionProbe>(true);
        _onRoomChange.Raise();
        RoomLoadingSystem& bar = RoomLoadManager::Instance().GetOrAdd(id);
        bar._realValue = 1;
        // Moves a bar that was in Downing on to Loading, now that the download is behind it.
        bar.SetLoadState(RoomLoadingSystem::LOADSTATE::Loading);
    }
    if (recall) recall(model);
}

void RoomManager::_PlaceCamera() {
    glm::vec3 position;
    glm::quat rotation;
    StringUtils::ParsePosAndRot(_curRoomCfg->room_camera(), position, rotation);
    _SetCameraPosAndRot(position, rotation);
}

void RoomManager::_SetCameraPosAndRot(const glm::vec3& position, const glm::quat& rotation) {
    if (!_camera) return;
    engine::Transform& transform = _camera->GetSceneObject()->TransformRef();
    transform.SetPosition(position);
    transform.SetRotation(rotation);
}

// Also runs as a step of LoadRoom, and may be called with no room loaded. The placed nodes' ids
// are collected before _ClearItems empties the map, so that the next Update can report them as
// changed. Without an item map the listeners still get a call, with an empty set.
void RoomManager::UnloadCurrentRoom() {
    LoggedCall(engine::TypeName<RoomManager>(), [&] {
        // Taken before the resets below, which would otherwise hide that there was a room to clean
        // up after.
        const bool hadRoom = _room || _curRoomCfg;
        _curRoomCfg.reset();
        _curRoomNodeCfg.Clear();
        _curRoomNodeTree.clear();
        if (_curRoomNodeItem) {
            for (const auto& [nodeId, record] : *_curRoomNodeItem) _oneFrameUpdateNodeIds.insert(nodeId);
        } else {
            _oneFrameUpdateNodeIds.clear();
        }
        _ClearItems();
        _curRoomSaved = false;
        _needNotifyUpdateNodes = true;
        // The hide root goes back under the kept root first: disposing the model destroys its subtree.
        _hideRoot->SetParent(SceneObjectFactory::GetDefaultRoot(), false);
        // The exchange empties _room before Dispose runs, so anything called from there already
        // sees no loaded room. The asset clean-up follows, once the model has let go of its
        // assets.
        if (_room) std::exchange(_room, nullptr)->Dispose();
        if (hadRoom && NewDecoAssetManager::Instance != nullptr) NewDecoAssetManager::Instance->CleanUnusedAsset(0);
    });
}

// Each time-out is stopped before its unit is disposed. The previews share their records with the
// node map, so their units need no second Dispose. The map and the preview list stay allocated but
// empty, so ItemNotBuy then returns an empty list and not null.
void RoomManager::_ClearItems() {
    if (_curRoomNodeItem) {
        for (const auto& [nodeId, record] : *_curRoomNodeItem) {
            if (record->coOnAddItem && RoutineManager::Instance) RoutineManager::Instance->StopRoutine(record->coOnAddItem);
            record->item->Dispose();
        }
        _curRoomNodeItem->Clear();
    }
    _curItem2RoomNode.clear();
    if (_itemNotBuy) _itemNotBuy->clear();
}

bool RoomManager::IsRoomDesigning(int32_t roomId) const {
    return _curRoomCfg && _curRoomCfg->room_id() == static_cast<uint32_t>(roomId);
}

bool RoomManager::CheckRoomResIsPrePared(uint32_t roomId) const {
    const CachedDataRoomList::RoomPtr room = CachedDataRoomList::Instance().GetRoomData(roomId);
    if (!room || room->resource_full_url().empty()) return false;
    const std::optional<std::string> local = PathManager::GetLocalSavePathByRelativePath(room->resource_full_url());
    // With an error code, exists reports a file system failure as false instead of throwing, so an
    // unreadable path counts as not prepared.
    std::error_code error;
    return local && !local->empty() && std::filesystem::exists(*local, error);
}

// Reads the first cost entry; further entries are ignored.
std::optional<AwardItem> RoomManager::GetCurrentRoomCost() const {
    if (!_curRoomCfg || _curRoomCfg->room_cost_size() == 0) return std::nullopt;
    return AwardItem::ParseRes(_curRoomCfg->room_cost(0));
}

bool RoomManager::IsCurrentRoomReady(bool includeItem) const {
    if (!_room || !_room->IsLoaded()) return false;
    if (!includeItem) return true;
    // While this flag is set the room is not ready, even if every item has loaded.
    if (_needShowHideItem) return false;
    if (!_curRoomNodeItem) return true;
    for (const auto& [nodeId, record] : *_curRoomNodeItem) {
        if (!record->item->IsLoaded()) return false;
    }
    return true;
}

void RoomManager::SetCurrentRoomLight(bool enable) {
    // UnloadCurrentRoom leaves this list as it is, so entries may outlast their room; the test
    // skips empty ones.
    for (const auto& light : _lights) {
        if (light) light->SetEnabled(enable);
    }
}

void RoomManager::SetCurrentRoomRefectionProbes(bool enable) {
    for (const auto& probe : _reflectionProbes) {
        if (probe) probe->SetEnabled(enable);
    }
}

// Nodes.

engine::Ref<engine::Transform> RoomManager::_GetNodeTransform(int32_t roomNodeId) const {
    if (!_IsRoomLoaded()) {
        engine::Log::Error("_GetRoomNode, no room loaded, please load a room first.");
        return {};
    }
    // Each step moves to the carrier node, so a walk longer than the room's node count is a cycle.
    int32_t nodeId = roomNodeId;
    for (std::size_t step = 0; step <= _curRoomNodeCfg.size(); ++step) {
        const RoomNodePtr* node = _curRoomNodeCfg.Find(nodeId);
        if (node == nullptr) {
            Error("_GetRoomNode, no node cfg({0}) in room({1})", nodeId, _curRoomCfg->room_id());
            return {};
        }
        const auto afterId = static_cast<int32_t>((*node)->node_after_id());
        if (afterId == 0) return _GetRoomNode((*node)->node_name(), *_room);
        const ItemData* carrier = GetItem(afterId);
        if (carrier != nullptr && carrier->item->IsLoaded()) return _GetRoomNode((*node)->node_name(), *carrier->item);
        Error("_GetRoomNode, node({0}) has a pre node({1}), which not loading yet.", nodeId, afterId);
        nodeId = afterId;
    }
    Error("_GetRoomNode, node({0}) hangs on a cycle of pre nodes in room({1})", roomNodeId, _curRoomCfg->room_id());
    return {};
}

engine::Ref<engine::Transform> RoomManager::_GetRoomNode(const std::string& nodeName, const Unit& parent) const {
    engine::Ref<engine::Transform> bone = parent.Skeleton ? parent.Skeleton->GetBone(nodeName) : engine::Ref<engine::Transform>();
    if (!bone) Error("_GetRoomNode, {0} has no bone({1})", parent.Path(), nodeName);
    return bone;
}

// A node is shown when it has no item and its carrier, if it has one, holds a ready item. With 7
// on 3 and nothing placed, 3 is shown and 7 is not; once the item on 3 is ready, this turns round.
std::optional<RoomManager::NodeStatusMap> RoomManager::GetRoomNodeStatus() const {
    const NodeCfgMap* nodes = GetCurrentRoomNodes();
    if (nodes == nullptr) return std::nullopt;
    NodeStatusMap statuses;
    for (const auto& [nodeId, node] : *nodes) {
        statuses.TryAdd(nodeId, {});
        const auto afterId = static_cast<int32_t>(node->node_after_id());
        // The carrier may come later in the configuration, so its row has to exist before
        // followNodeId is written to it.
        if (afterId != 0) statuses.TryAdd(afterId, {});
        const bool empty = GetItem(nodeId) == nullptr;
        statuses.Find(nodeId)->show = empty && (afterId == 0 || IsItemReady(afterId));
        // The last dependent wins: if 7 and then 8 hang on 3, node 3 reports 8.
        if (afterId != 0) statuses.Find(afterId)->followNodeId = nodeId;
    }
    return statuses;
}

int32_t RoomManager::GetNodeCount(NodeType nodeType, bool checkAttachUnit) const {
    int32_t count = 0;
    for (const auto& [nodeId, node] : _curRoomNodeCfg) {
        if (node->node_type() != static_cast<uint32_t>(nodeType)) continue;
        if (checkAttachUnit && (!_curRoomNodeItem || !_curRoomNodeItem->Contains(nodeId))) continue;
        ++count;
    }
    return count;
}

engine::Ref<engine::BoxCollider> RoomManager::GetRoomNodeBox(int32_t roomNodeId) const {
    engine::Ref<engine::BoxCollider> box = RoomModelUtils::GetRoomNodeBox(_GetNodeTransform(roomNodeId));
    if (!box) Error("GetRoomNodeBox, can't find box collider on node ({0})", roomNodeId);
    return box;
}

// The zero vector stands for no node or no camera.
glm::vec3 RoomManager::GetRoomNodeScreenPos(int32_t roomNodeId) const {
    return LoggedCall(engine::TypeName<RoomManager>(), [&]() -> glm::vec3 {
        const engine::Ref<engine::Transform> node = _GetNodeTransform(roomNodeId);
        if (!node || !_camera) return {0, 0, 0};
        const engine::Ref<engine::BoxCollider> box = RoomModelUtils::GetRoomNodeBox(node);
        // The box centre is local to the node and has to be turned into a world point first;
        // without a box the node's own position serves.
        const glm::vec3 point = box ? node->TransformPoint(box->Center()) : node->Position();
        return _camera->WorldToScreenPoint(point);
    });
}

// Events.

engine::EventToken RoomManager::AddOnNodesChange(OnNodesChangeDelegate::Listener listener) {
    return _onNodesChange.Add(std::move(listener));
}

engine::EventToken RoomManager::AddOnRoomChange(OnRoomChangeDelegete::Listener listener) {
    return _onRoomChange.Add(std::move(listener));
}

engine::EventToken RoomManager::AddOnRoomCommit(OnRoomCommitDelegate::Listener listener) {
    return _onRoomCommit.Add(std::move(listener));
}

#pragma once

#include <google/protobuf/repeated_field.h>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/version/OrderedMap.h"
#include "framework/GlobalSystem.h"
#include "framework/IInitable.h"
#include "framework/IOnGameResReady.h"
#include "framework/IUpdatable.h"
#include "framework/model/Node.h"
#include "framework/model/Unit.h"
#include "framework/utils/AwardItem.h"
#include "home/home_api.pb.h"
#include "home/home_common.pb.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Event.h"
#include "platform/engine/Light.h"
#include "platform/engine/ReflectionProbe.h"
#include "platform/engine/RoutineHandle.h"
#include "platform/engine/TypeName.h"

namespace reflect {
class RoomManagerFields;
}

// The decorating model of one room at a time. It keeps the node configurations of every room the server
// has sent and, for the loaded room, its record, model, nodes and the tree of nodes that hang on other
// nodes' items, the item placed on each node, the unbought previews, the room camera and lights.
// A room counts as loaded while both its record and its model unit are set; every operation that needs
// one logs its own "no room loaded" line otherwise and does nothing.
// Node changes are collected in one set and handed to the listeners once, at the next Update; the set is
// emptied as soon as they return. Main thread only.
class RoomManager : public GlobalSystem<RoomManager>,
                    public IUpdatable,
                    public IInitable,
                    public IOnGameResReady {
public:
    // The depth to which placed items are re-attached after a change.
    static constexpr int nodeAffectLevel = 3;
    static constexpr float kItemLoadTimeout = 10.0f;
    static constexpr float kCommitWaiting = 10.0f;

    // The values of RoomNode.node_type.
    enum class NodeType : int32_t { NECESSARY = 1, OPTIONAL = 2 };

    struct NodeShowStatus {
        // The node is offered for placing an item now.
        bool show = false;
        // A node that depends on this node, 0 when none.
        int32_t followNodeId = 0;
    };

    // One placed item. Records are shared between the node map and the preview list.
    struct ItemData {
        ItemData(int32_t nodeId, std::unique_ptr<Unit> item, bool hideWithoutParent, int32_t itemTId)
            : nodeId(nodeId), item(std::move(item)), hideWithoutParent(hideWithoutParent), itemTId(itemTId) {}

        int32_t nodeId = 0;
        std::unique_ptr<Unit> item;
        // Hidden because the node that carries its node lost its item.
        bool hideWithoutParent = false;
        int32_t itemTId = 0;
        // The running load time-out.
        engine::RoutineHandle coOnAddItem;
        // Obtained for this placement through a rewarded advert, not owned.
        bool isFromAds = false;
    };
    using ItemDataPtr = std::shared_ptr<ItemData>;
    // The placed items by node id, in placing order.
    using ItemDataMap = OrderedMap<ItemDataPtr, int32_t>;
    using RoomNodePtr = std::shared_ptr<const RoomNode>;
    // The nodes of one room by node id, in configuration order.
    using NodeCfgMap = OrderedMap<RoomNodePtr, int32_t>;
    using RoomNodeList = std::shared_ptr<const google::protobuf::RepeatedPtrField<RoomNode>>;
    using NodeStatusMap = OrderedMap<NodeShowStatus, int32_t>;
    using OnNodesChangeDelegate = engine::Event<const std::set<int32_t>&>;
    using OnRoomCommitDelegate = engine::Event<>;
    using OnRoomChangeDelegete = engine::Event<>;
    using OnRoomLoaded = std::function<void(engine::Ref<engine::SceneObject> model)>;

    RoomManager();
    ~RoomManager() override;

    void Update(float deltatime) override;
    void Init() override {}
    void Release() override;
    void OnGameResReady() override;

    // Node configuration.
    void C2S_GetRoomNodeCfg(uint32_t roomId);
    void S2C_OnRoomNodeCfg(const RoomNodeList& roomNodes);
    const NodeCfgMap* GetRoomNodes(int32_t roomId) const;
    const NodeCfgMap* GetCurrentRoomNodes() const;
    const RoomNode* GetRoomNodeCfg(int32_t roomNodeId) const;

    // Room.
    bool LoadRoom(uint32_t id, const std::string& path, OnRoomLoaded recall);
    void UnloadCurrentRoom();
    uint32_t GetCurrentRoomId() const { return _curRoomCfg ? _curRoomCfg->room_id() : 0; }
    bool IsRoomDesigning(int32_t roomId) const;
    bool CheckRoomResIsPrePared(uint32_t roomId) const;
    std::optional<AwardItem> GetCurrentRoomCost() const;
    bool IsCurrentRoomReady(bool includeItem) const;
    engine::Ref<engine::Camera> GetCamera() const { return _camera; }
    void SetCurrentRoomLight(bool enable);
    void SetCurrentRoomRefectionProbes(bool enable);

    // Nodes.
    std::optional<NodeStatusMap> GetRoomNodeStatus() const;
    int32_t GetNodeCount(NodeType nodeType, bool checkAttachUnit) const;
    engine::Ref<engine::BoxCollider> GetRoomNodeBox(int32_t roomNodeId) const;
    glm::vec3 GetRoomNodeScreenPos(int32_t roomNodeId) const;

    // Items.
    void AddItem(int32_t roomNodeId, int32_t itemTId);
    void RemoveItem(int32_t roomNodeId);
    ItemData* GetItem(int32_t roomNodeId) const;
    bool IsItemReady(int32_t nodeId) const;
    int32_t GetNodeIdByItemUnitId(int32_t unitId) const;
    ItemDataMap& _CurRoomNodeItem();
    // Null before the first preview.
    const std::list<ItemDataPtr>* ItemNotBuy() const { return _itemNotBuy ? &*_itemNotBuy : nullptr; }
    bool NotBuyItem(const ItemData& data) const;
    int32_t GetNodeIdWhereNotBuyItemOnIt(int32_t itemTId) const;
    uint32_t GetCurrentRoomItemUsedCount(int32_t itemTId) const;
    void SetItemGotByAds(int32_t nodeId);
    // Re-examines the previews after a bag change; the ids are not used.
    void UpdateItemNotBuy(const std::vector<int32_t>& itemTids);
    void SetBI(int32_t roomNodeId, int32_t itemTId) const;
    // Counts the temporary uses of the placed items again, as placing them counted them.
    void RecountTempUse();

    // Save and commit.
    // Sends the placed items as the room in progress. With none placed it sends the empty room only when
    // the server keeps a placement of it, so that an emptied room does not come back.
    void C2S_Save();
    // Asks the server for the room's saved placement; recall(success) once the reply is filed.
    void C2S_GetRoomRecord(uint32_t roomId, std::function<void(bool)> recall);
    // Places the filed saved record of the loaded room, unbought items as previews, without placement
    // analytics; nothing in the tutorial rooms or when items are placed already.
    void RestoreSavedRoom();
    bool CheckCommit() const;
    // Commits the loaded room (the first tutorial room unchecked); recall gets the server's answer.
    void C2S_Commit(const std::string& activityId, uint32_t pigBankAllValue, std::function<void(bool)> recall);
    void S2C_OnCommitResponse(bool success, const std::shared_ptr<SCommitRoom>& reply);
    void S2C_OnSaveResponse() {}
    uint64_t GetCurrentRoomValue(bool includeItem) const;
    uint64_t GetRoomValue(int32_t roomId, bool includeItem) const;
    uint32_t GetAllItemValues() const;
    // Null before the first successful commit.
    const RoomRecord* GetLastCommitRoomRecord() const;
    // Successful commits since the program started.
    uint32_t GetClientTodayCommitRoomCount() const { return _clientTodayCommitRoomCount; }

    // Events.
    engine::EventToken AddOnNodesChange(OnNodesChangeDelegate::Listener listener);
    void RemoveOnNodesChange(engine::EventToken token) { _onNodesChange.Remove(token); }
    engine::EventToken AddOnRoomChange(OnRoomChangeDelegete::Listener listener);
    void RemoveOnRoomCHange(engine::EventToken token) { _onRoomChange.Remove(token); }
    engine::EventToken AddOnRoomCommit(OnRoomCommitDelegate::Listener listener);
    void RemoveOnRoomCommit(engine::EventToken token) { _onRoomCommit.Remove(token); }

    // The scene transform that carries the node, or null.
    engine::Ref<engine::Transform> _GetNodeTransform(int32_t roomNodeId) const;
    engine::Ref<engine::Transform> _GetRoomNode(const std::string& nodeName, const Unit& parent) const;
    void _SetCameraPosAndRot(const glm::vec3& position, const glm::quat& rotation);

private:
    // The developer tools' inspector shows the private state.
    friend class reflect::RoomManagerFields;

    bool _IsRoomLoaded() const { return _curRoomCfg && _room; }
    bool _InFirstGuideRoom() const;
    void _SetLoadingBars(uint32_t id);
    void _FillCurrentRoomNodes(const NodeCfgMap& nodes);
    void _LoadRoomModel(uint32_t id, const std::string& path, OnRoomLoaded recall);
    void _OnRoomModelLoaded(uint32_t id, const engine::Ref<engine::SceneObject>& model, const OnRoomLoaded& recall);
    void _PlaceCamera();
    void _ClearItems();
    void _AddItem(int32_t roomNodeId, int32_t itemTId, bool reportPlacement);
    // The records of the nodes that hang on the node.
    std::vector<ItemDataPtr> _DependentItems(int32_t roomNodeId) const;
    const std::vector<int32_t>* _DependentNodes(int32_t roomNodeId) const;
    // Marks the node and its dependent nodes changed and shows the dependents' items.
    void _UpdateDependentNodes(int32_t roomNodeId);
    void _HideItem(ItemData& record);
    void _ShowItem(ItemData& record);
    void _ReAttachItem(const ItemData& record, int level);
    // Re-attaches the items whose master node is this node.
    void _ReAttachPushedItems(int32_t masterNodeId, int level);
    void _OnItemLoaded(const std::weak_ptr<ItemData>& record, const engine::Ref<engine::SceneObject>& model,
                       bool reportPlacement);
    static engine::Routine _OnAddItemTimeout(RoomManager* self, int32_t roomNodeId, int32_t itemTId);
    void _RemoveFromPreviews(const ItemData& record);
    void _AddPreview(const ItemDataPtr& record);
    // The previews that the owned units now cover stop being previews.
    void _ReexaminePreviews();
    void _MarkChanged(int32_t roomNodeId);

    std::unordered_map<int32_t, NodeCfgMap> _allRoomCfgServer;
    engine::Ref<engine::Camera> _camera;
    std::unique_ptr<Unit> _room;
    std::vector<engine::Ref<engine::Light>> _lights;
    std::vector<engine::Ref<engine::ReflectionProbe>> _reflectionProbes;
    NodeCfgMap _curRoomNodeCfg;
    std::shared_ptr<Room> _curRoomCfg;
    std::unique_ptr<ItemDataMap> _curRoomNodeItem;
    std::unordered_map<int32_t, std::vector<int32_t>> _curRoomNodeTree;
    std::unordered_map<int32_t, int32_t> _curItem2RoomNode;
    std::unique_ptr<Node> _hideRoot;
    bool _needShowHideItem = false;
    std::optional<std::list<ItemDataPtr>> _itemNotBuy;
    std::set<int32_t> _oneFrameUpdateNodeIds;
    bool _needNotifyUpdateNodes = false;
    OnNodesChangeDelegate _onNodesChange;
    OnRoomCommitDelegate _onRoomCommit;
    OnRoomChangeDelegete _onRoomChange;
    std::shared_ptr<SCommitRoom> _lastCommitSuccess;
    uint32_t _clientTodayCommitRoomCount = 0;
    // The server keeps a non-empty placement of the loaded room (restored or saved since it loaded).
    bool _curRoomSaved = false;
    std::optional<engine::EventToken> _packageUpdateToken;
};

ENGINE_TYPE_NAME(RoomManager, "RoomManager")

/*
 * Describes the room data to the inspector as chains of ViewField calls, each pairing a label with
 * a lambda that reads one part of a live object. The lambdas are stored at registration and run
 * later, at each read, so the values follow the game. Containers are rebuilt there as shared maps,
 * sets and vectors of registered types, which makes the result a snapshot: changing its entries
 * does not reach the manager. The records are registered ahead of the manager that shows them.
 */
#include "devtools/inspector/reflect/RoomManagerFields.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "devtools/inspector/reflect/TypeBuilder.h"
#include "game/RoomManager.h"

namespace reflect {

namespace {

// Marks a member as non-public. MemberInfo::Matches then selects it just when the caller's flags
// include NonPublic, so a query for Instance and Public alone leaves it out.
constexpr MemberOptions kPrivate{.isPublic = false};

using NodeMap = std::map<int32_t, std::shared_ptr<RoomNode>>;

// The nodes of one room, in a map the registry knows (the records are shown, never written).
std::shared_ptr<NodeMap> NodesOf(const RoomManager::NodeCfgMap& nodes) {
    // The map is new at each call, but its pointers are shared with the manager: later additions
    // or removals do not show in it, while a node it holds is the game's own object.
    auto map = std::make_shared<NodeMap>();
    // The cast drops const because NodeMap holds pointers to non-const nodes. RoomNode is
    // registered below with view fields alone, so no setter of its own writes through such a
    // pointer.
    for (const auto& [nodeId, node] : nodes) (*map)[nodeId] = std::const_pointer_cast<RoomNode>(node);
    return map;
}

// Copies a vector into shared ownership so that the returned value does not depend on the
// manager's member. Elements are copied by their own copy constructor, so pointers in the copy
// still lead to the same objects.
template <class T>
std::shared_ptr<std::vector<T>> ListOf(const std::vector<T>& items) {
    return std::make_shared<std::vector<T>>(items);
}

}  // namespace

void RoomManagerFields::Register() {
    // Must stay first: ViewField resolves the type of each member while registering, and the
    // manager's fields are built on these records.
    RegisterRecords();
    RegisterManager();
}

void RoomManagerFields::RegisterRecords() {
    // The lambdas return by value, so a text is copied out of the message. The member's type is
    // deduced from that return type, so a changed accessor type carries over without an edit here.
    TypeBuilder<Room>::Class("Room")
        .ViewField("room_id", [](const Room& room) { return room.room_id(); })
        .ViewField("room_name", [](const Room& room) { return room.room_name(); })
        .ViewField("room_camera", [](const Room& room) { return room.room_camera(); })
        .ViewField("resource_full_url", [](const Room& room) { return room.resource_full_url(); })
        .ViewField("resource_md5", [](const Room& room) { return room.resource_md5(); });
    TypeBuilder<RoomNode>::Class("RoomNode")
        .ViewField("node_id", [](const RoomNode& node) { return node.node_id(); })
        .ViewField("room_id", [](const RoomNode& node) { return node.room_id(); })
        .ViewField("node_type", [](const RoomNode& node) { return node.node_type(); })
        .ViewField("node_name", [](const RoomNode& node) { return node.node_name(); })
        .ViewField("node_item_type", [](const RoomNode& node) { return node.node_item_type(); })
        .ViewField("node_after_id", [](const RoomNode& node) { return node.node_after_id(); })
        .ViewField("node_effect_id", [](const RoomNode& node) { return node.node_effect_id(); });
    TypeBuilder<RoomRecord>::Class("RoomRecord")
        .ViewField("record_id", [](const RoomRecord& record) { return record.record_id(); })
        .ViewField("room_id", [](const RoomRecord& record) { return record.room_id(); })
        .ViewField("exp", [](const RoomRecord& record) { return record.exp(); });
    // Registered before Unit, whose _loadStatus field resolves this type. The short name is cut
    // after the last dot, and "Unit+LoadStatus" has none, so it stays whole.
    RegisterEnum<Unit::LoadStatus>("Unit+LoadStatus", {{"NotLoad", Unit::LoadStatus::NotLoad},
                                                       {"Loading", Unit::LoadStatus::Loading},
                                                       {"Loaded", Unit::LoadStatus::Loaded}});
    TypeBuilder<Unit>::Class("Unit")
        .ViewField("_id", [](const Unit& unit) { return unit.GetID(); }, kPrivate)
        .ViewField("_path", [](const Unit& unit) { return unit.Path(); }, kPrivate)
        .ViewField("_loadStatus", [](const Unit& unit) { return unit.Status(); }, kPrivate);
    using ItemData = RoomManager::ItemData;
    TypeBuilder<ItemData>::Class("RoomManager+ItemData")
        .ViewField("nodeId", [](const ItemData& data) { return data.nodeId; })
        .ViewField("item", [](const ItemData& data) { return data.item.get(); })
        .ViewField("hideWithoutParent", [](const ItemData& data) { return data.hideWithoutParent; })
        .ViewField("itemTId", [](const ItemData& data) { return data.itemTId; })
        .ViewField("isFromAds", [](const ItemData& data) { return data.isFromAds; });
}

// The lambdas that touch private state have to be written inside this class: a lambda has the
// access rights of the function around it. NodesOf and ListOf, being free functions, have no such
// access and are handed the containers instead. The listener fields return by reference, which
// passes the manager's own callback object to the getter without a copy in the lambda.
void RoomManagerFields::RegisterManager() {
    using ItemList = std::vector<RoomManager::ItemDataPtr>;
    TypeBuilder<RoomManager>::Class("RoomManager")
        .Module(TypeRegistry::kGameModule)
        .ViewField("_allRoomCfgServer",
                   [](const RoomManager& manager) {
                       // Two levels are rebuilt, since each inner map needs shared ownership of
                       // its own. A room 7 with nodes 1 and 2 becomes key 7 pointing to a new map
                       // with keys 1 and 2. The work grows with the nodes of all rooms and is
                       // repeated at each read.
                       auto rooms = std::make_shared<std::map<int32_t, std::shared_ptr<NodeMap>>>();
                       for (const auto& [roomId, nodes] : manager._allRoomCfgServer) (*rooms)[roomId] = NodesOf(nodes);
                       return rooms;
                   },
                   kPrivate)
        .ViewField("_camera", [](const RoomManager& manager) { return manager._camera; }, kPrivate)
        .ViewField("_room", [](const RoomManager& manager) { return manager._room.get(); }, kPrivate)
        .ViewField("_lights", [](const RoomManager& manager) { return ListOf(manager._lights); }, kPrivate)
        .ViewField("_reflectionProbes", [](const RoomManager& manager) { return ListOf(manager._reflectionProbes); },
                   kPrivate)
        .ViewField("_curRoomNodeCfg", [](const RoomManager& manager) { return NodesOf(manager._curRoomNodeCfg); },
                   kPrivate)
        .ViewField("_curRoomCfg", [](const RoomManager& manager) { return manager._curRoomCfg; }, kPrivate)
        .ViewField("_curRoomNodeItem",
                   [](const RoomManager& manager) {
                       // Declared before the check so that both returns have the same type, as the
                       // lambda's deduced return type requires. The null pointer keeps "no items
                       // loaded" apart from an empty map.
                       std::shared_ptr<std::map<int32_t, RoomManager::ItemDataPtr>> items;
                       if (!manager._curRoomNodeItem) return items;
                       items = std::make_shared<std::map<int32_t, RoomManager::ItemDataPtr>>();
                       for (const auto& [nodeId, record] : *manager._curRoomNodeItem) (*items)[nodeId] = record;
                       return items;
                   },
                   kPrivate)
        .ViewField("_curRoomNodeTree",
                   [](const RoomManager& manager) {
                       // Each node id leads to its own shared copy of the dependents, for example
                       // 5 to a list of 8 and 9. The ordered map lists the nodes by ascending id.
                       auto tree = std::make_shared<std::map<int32_t, std::shared_ptr<std::vector<int32_t>>>>();
                       for (const auto& [nodeId, dependents] : manager._curRoomNodeTree) (*tree)[nodeId] = ListOf(dependents);
                       return tree;
                   },
                   kPrivate)
        .ViewField("_curItem2RoomNode",
                   [](const RoomManager& manager) {
                       // Copying through iterators asks just for convertible pairs, not for the
                       // same container type on both sides. The entries come out sorted by key.
                       return std::make_shared<std::map<int32_t, int32_t>>(manager._curItem2RoomNode.begin(),
                                                                           manager._curItem2RoomNode.end());
                   },
                   kPrivate)
        .ViewField("_hideRoot", [](const RoomManager& manager) { return manager._hideRoot->Transform(); }, kPrivate)
        .ViewField("_needShowHideItem", [](const RoomManager& manager) { return manager._needShowHideItem; }, kPrivate)
        .ViewField("_itemNotBuy",
                   [](const RoomManager& manager) {
                       // Both branches are spelled as the same pointer type, as the conditional
                       // needs. A missing list gives a null pointer and an empty one gives an
                       // empty list, so the two stay distinct in the inspector.
                       return manager._itemNotBuy ? std::make_shared<ItemList>(manager._itemNotBuy->begin(),
                                                                               manager._itemNotBuy->end())
                                                  : std::shared_ptr<ItemList>();
                   },
                   kPrivate)
        .ViewField("_oneFrameUpdateNodeIds",
                   [](const RoomManager& manager) { return std::make_shared<std::set<int32_t>>(manager._oneFrameUpdateNodeIds); },
                   kPrivate)
        .ViewField("_needNotifyUpdateNodes", [](const RoomManager& manager) { return manager._needNotifyUpdateNodes; },
                   kPrivate)
        .ViewField("_onNodesChange", [](const RoomManager& manager) -> const auto& { return manager._onNodesChange; },
                   kPrivate)
        .ViewField("_onRoomCommit", [](const RoomManager& manager) -> const auto& { return manager._onRoomCommit; },
                   kPrivate)
        .ViewField("_onRoomChange", [](const RoomManager& manager) -> const auto& { return manager._onRoomChange; },
                   kPrivate)
        .ViewField("_lastCommitSuccess", [](const RoomManager& manager) { return manager.GetLastCommitRoomRecord(); },
                   kPrivate)
        .ViewField("_clientTodayCommitRoomCount",
                   [](const RoomManager& manager) { return manager._clientTodayCommitRoomCount; }, kPrivate);
}

}  // namespace reflect

#pragma once

#include <any>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GameTestSupport.h"
#include "game/RoomModelStart.h"
#include "framework/GameplayInfoManager.h"
#include "framework/RoutineManager.h"
#include "framework/model/ModelLoaderHook.h"
#include "game/RoomManager.h"
#include "game/cache/CachedDataRoomList.h"
#include "game/commands/ServerCMD.h"
#include "game/player/CachedItemData.h"
#include "game/room/DecoratingRoomManager.h"
#include "game/room/RoomLoadManager.h"
#include "game/room/TempUseItemData.h"
#include "platform/assets/Template.h"
#include "platform/engine/Camera.h"
#include "support/SourceDir.h"

// The models of content/models as the model loader gives them: a request for ".../<name>.ab" is answered
// at once with a copy of content/models/<name>, unless the name is stalled (then it never answers) or
// the file is missing (then it answers null).
class FixtureModels {
public:
    std::set<std::string> stalled;
    std::vector<std::string> requests;
    // The progress callback of the latest request.
    ModelLoaderHook::ProgressFunction lastProgress;

    FixtureModels() {
        ModelLoaderHook::Install([this](const std::string& path, ModelLoaderHook::Report report,
                                        ModelLoaderHook::ProgressFunction progress, bool, const std::string&) {
            requests.push_back(path);
            lastProgress = progress;
            const std::string file = std::filesystem::path(path).stem().string();
            if (!stalled.contains(file)) {
                auto model = engine::Template::Load(SourceDir() / "content/models" / file / (file + ".json"));
                report(model ? model->Instantiate() : engine::Ref<engine::SceneObject>());
            }
            return std::unique_ptr<ModelResHandle>();
        });
    }
    ~FixtureModels() { ModelLoaderHook::Install({}); }
};

// The room model on the current engine, against the local server: routines and picking published, a main
// camera, the temporary uses forgotten. The player owns nothing until Own.
class RoomModelTest : public GameTest {
protected:
    RoomModelTest() {
        routines.Init();
        routines.ToGlobal();
        StartRoomModel(infos, room);
    }
    ~RoomModelTest() override { room.Release(); }

    // Owns each item id the given number of times (a new bag, which tells the bag listeners).
    void Own(std::vector<std::pair<std::string, uint32_t>> items) {
        game.User().OnBagReceived(WireBag{.items = std::move(items)}.Shared());
    }
    // Gives the player on the server a bag with 500 cash and the items, and fetches it.
    void ServerBag(std::vector<std::pair<std::string, uint32_t>> items) {
        Bag bag;
        bag.set_cash(500);
        bag.set_energy(20);  // a commit pays the room's entry
        for (const auto& [key, count] : items) (*bag.mutable_items())[key] = count;
        Server().Bags().SetBag(player, bag);
        bool answered = false;
        ServerCMD::GetBagAll([&](const std::any&) { answered = true; });
        ASSERT_TRUE(Until([&] { return answered; }));
    }

    // Listens to a room's loading bar while it lives (the bars outlive the tests).
    class BarListener {
    public:
        using LOADSTATE = RoomLoadingSystem::LOADSTATE;

        explicit BarListener(int32_t roomId) : bar(RoomLoadManager::Instance().GetOrAdd(static_cast<uint32_t>(roomId))) {
            stateToken_ = bar.delegateLoadState.Add([this](LOADSTATE state) { states.push_back(state); });
            finishToken_ = bar.LoadFinish.Add([this] { ++finished; });
        }
        BarListener(const BarListener&) = delete;
        BarListener& operator=(const BarListener&) = delete;
        ~BarListener() {
            bar.delegateLoadState.Remove(stateToken_);
            bar.LoadFinish.Remove(finishToken_);
        }

        RoomLoadingSystem& bar;
        std::vector<LOADSTATE> states;
        int finished = 0;

    private:
        engine::EventToken stateToken_;
        engine::EventToken finishToken_;
    };
    // Updates the bar until it shows Loaded; LoadFinish comes 0.2 s later, not before.
    void ExpectLoadedThenFinished(const BarListener& listener) {
        for (int update = 0; update < 40 && listener.bar.LoadState() != BarListener::LOADSTATE::Loaded; ++update)
            RoomLoadManager::Instance().Update();
        EXPECT_EQ(listener.bar.LoadState(), BarListener::LOADSTATE::Loaded);
        Frames(5, 0.03f);
        EXPECT_EQ(listener.finished, 0);
        Frames(3, 0.03f);
        EXPECT_EQ(listener.finished, 1);
    }

    // The node sets of the notifications of the next frame.
    std::vector<std::set<int32_t>> NextNotifications() {
        std::vector<std::set<int32_t>> seen;
        const auto token = room.AddOnNodesChange([&](const std::set<int32_t>& nodes) { seen.push_back(nodes); });
        room.Update(kFrameTime);
        room.RemoveOnNodesChange(token);
        return seen;
    }

    engine::Ref<engine::Transform> Holder(int32_t nodeId) const {
        const RoomManager::ItemData* record = room.GetItem(nodeId);
        return record ? record->item->Node()->Transform() : engine::Ref<engine::Transform>();
    }
    bool IsPreview(int32_t nodeId) const {
        const RoomManager::ItemData* record = room.GetItem(nodeId);
        return record && room.NotBuyItem(*record);
    }

    RoutineManager routines;
    GameplayInfoManager infos;
    RoomManager room;
};

// Room 12 of the fixture models, its data filed in the client's caches: node 1 at the room's bone
// "node_table", node 2 on the table's bone "table_top", node 3 at "node_stool" pushed by node 1, and two
// more root nodes 4 and 5; items 100 (the table, 50 cash) and 200 (the vase, 7 in currency 1001). Room
// 13 is like room 12; room 101 is the first tutorial room. Node 1 of room 12 recommends the ids of
// `node1Recmd` (none unless told).
class RoomTest : public RoomModelTest {
protected:
    static constexpr int32_t kRoom = 12;
    static constexpr int32_t kSecondRoom = 13;
    static constexpr int32_t kGuideRoom = 101;
    static constexpr int32_t kTable = 100;
    static constexpr int32_t kVase = 200;

    explicit RoomTest(const std::string& node1Recmd = {}) {
        auto rooms = std::make_shared<CachedDataRoomList::RoomList>();
        for (const int32_t id : {kRoom, kSecondRoom, kGuideRoom}) rooms->push_back(RoomRecord(id));
        CachedDataRoomList::Instance().SetListRoomData<CListRoom>(rooms);
        CacheItem(kTable, "item_table", "1002", 50);
        CacheItem(kVase, "item_vase", "1001", 7);
        for (const int32_t id : {kRoom, kSecondRoom, kGuideRoom}) FileNodes(id, id == kRoom ? node1Recmd : "");
    }

    static std::shared_ptr<Room> RoomRecord(int32_t id, const std::string& camera = "0,1.6,-3;10,0,0") {
        auto record = std::make_shared<Room>();
        record->set_room_id(static_cast<uint32_t>(id));
        record->set_resource_full_url("models/room_nodes.ab");
        record->set_room_camera(camera);
        return record;
    }

    static void CacheItem(int32_t id, const std::string& model, const std::string& priceType, uint32_t price) {
        auto item = std::make_shared<Item>();
        item->set_item_id(static_cast<uint32_t>(id));
        item->set_resource_full_url("models/" + model + ".ab");
        item->set_item_price_type(priceType);
        item->set_item_price(price);
        item->set_item_type(3);
        CachedItemData::Instance().CacheGoods(id, std::make_shared<Goods>(item));
    }

    struct NodeRow {
        uint32_t id;
        std::string name;
        uint32_t after = 0;
        uint32_t effect = 0;
        uint32_t type = 1;
        std::string recmd{};
    };
    static RoomManager::RoomNodeList Nodes(int32_t roomId, const std::vector<NodeRow>& rows) {
        auto list = std::make_shared<google::protobuf::RepeatedPtrField<RoomNode>>();
        for (const NodeRow& row : rows) {
            RoomNode& node = *list->Add();
            node.set_room_id(static_cast<uint32_t>(roomId));
            node.set_node_id(row.id);
            node.set_node_name(row.name);
            node.set_node_after_id(row.after);
            node.set_node_effect_id(row.effect);
            node.set_node_type(row.type);
            node.set_recmd_item(row.recmd);
        }
        return list;
    }
    void FileNodes(int32_t roomId, const std::string& node1Recmd = {}) {
        room.S2C_OnRoomNodeCfg(Nodes(roomId, {{1, "node_table", 0, 0, 1, node1Recmd},
                                              {2, "table_top", 1, 0, 2},
                                              {3, "node_stool", 0, 1, 2},
                                              {4, "node_table"},
                                              {5, "node_stool"}}));
    }

    bool Load(int32_t roomId = kRoom) {
        return room.LoadRoom(static_cast<uint32_t>(roomId), "", [](engine::Ref<engine::SceneObject>) {});
    }

    // Files the server's uncommitted record of the room: (node, item) rows in order.
    static void FileRecord(int32_t roomId, const std::vector<std::pair<int32_t, int32_t>>& rows) {
        auto reply = std::make_shared<SGetRoomRecord>();
        reply->mutable_room_record()->set_room_id(static_cast<uint32_t>(roomId));
        for (const auto& [node, item] : rows) {
            UncommittedRoomRecord::RoomItem& row = *reply->mutable_room_record()->add_room_items();
            row.set_node_id(static_cast<uint32_t>(node));
            row.set_item_id(static_cast<uint32_t>(item));
        }
        DecoratingRoomManager::Instance().OnGetRoomRecord(reply);
    }
    // The placed (node, item) pairs in placing order.
    std::vector<std::pair<int32_t, int32_t>> Placed() {
        std::vector<std::pair<int32_t, int32_t>> placed;
        for (const auto& [node, record] : room._CurRoomNodeItem()) placed.emplace_back(node, record->itemTId);
        return placed;
    }

    FixtureModels models;
};

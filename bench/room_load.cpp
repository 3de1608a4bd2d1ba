// LoadRoom of a room of 300 nodes whose last ten hang in a chain one on the other (the configuration
// filed, the node tree built, the model load started), then GetRoomNodeStatus, each beside filing the
// same 300 RoomNodes into a plain map. "load_per_plain" and "status_per_plain" are the ratios.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

#include "Timed.h"
#include "framework/GameplayInfoManager.h"
#include "framework/RoutineManager.h"
#include "framework/model/ModelLoaderHook.h"
#include "game/RoomManager.h"
#include "game/cache/CachedDataRoomList.h"
#include "platform/engine/Engine.h"

namespace {

constexpr int kNodes = 300;
constexpr int kChain = 10;
constexpr uint32_t kRoomId = 4242;

RoomManager::RoomNodeList MakeNodes() {
    auto list = std::make_shared<google::protobuf::RepeatedPtrField<RoomNode>>();
    for (int i = 1; i <= kNodes; ++i) {
        RoomNode& node = *list->Add();
        node.set_room_id(kRoomId);
        node.set_node_id(static_cast<uint32_t>(i));
        node.set_node_name("node_" + std::to_string(i));
        node.set_node_type(1 + static_cast<uint32_t>(i % 2));
        // The chain: each of the last ten nodes hangs on the one before it.
        if (i > kNodes - kChain) node.set_node_after_id(static_cast<uint32_t>(i - 1));
    }
    return list;
}

void BM_LoadRoomBesidePlainMap(benchmark::State& state) {
    engine::Engine engine;
    RoutineManager routines;
    routines.Init();
    routines.ToGlobal();
    GameplayInfoManager infos;
    infos.ToGlobal();
    // The model never arrives: only the room model's own work is timed.
    ModelLoaderHook::Install([](const std::string&, ModelLoaderHook::Report, ModelLoaderHook::ProgressFunction, bool,
                                const std::string&) { return std::unique_ptr<ModelResHandle>(); });
    auto room = std::make_shared<Room>();
    room->set_room_id(kRoomId);
    room->set_resource_full_url("models/room_nodes.ab");
    CachedDataRoomList::Instance().SetListRoomData(
        std::make_shared<CachedDataRoomList::RoomList>(CachedDataRoomList::RoomList{room}));
    const RoomManager::RoomNodeList nodes = MakeNodes();
    RoomManager manager;
    manager.S2C_OnRoomNodeCfg(nodes);

    std::chrono::nanoseconds loadTime{0};
    std::chrono::nanoseconds statusTime{0};
    std::chrono::nanoseconds plainTime{0};
    std::size_t statuses = 0;
    for (auto _ : state) {
        loadTime += Timed([&] { manager.LoadRoom(kRoomId, "", {}); });
        statusTime += Timed([&] { statuses = manager.GetRoomNodeStatus()->size(); });
        std::map<int32_t, RoomNode> plain;
        plainTime += Timed([&] {
            for (const RoomNode& node : *nodes) plain.emplace(static_cast<int32_t>(node.node_id()), node);
        });
        benchmark::DoNotOptimize(plain);
        engine.RunFrames(1);
    }
    manager.UnloadCurrentRoom();
    ModelLoaderHook::Install({});
    routines.Release();
    const double plain = static_cast<double>(plainTime.count());
    state.counters["statuses"] = static_cast<double>(statuses);
    state.counters["load_per_plain"] = static_cast<double>(loadTime.count()) / plain;
    state.counters["status_per_plain"] = static_cast<double>(statusTime.count()) / plain;
}
BENCHMARK(BM_LoadRoomBesidePlainMap)->Unit(benchmark::kMicrosecond);

}  // namespace

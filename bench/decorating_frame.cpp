// The decorating screen's frame after an item is placed, in a room of 60 nodes with 40 of them empty
// (40 bubbles): the changed node's markers rebuilt, one layout of the markers, the capture started and the
// task panel refreshed; beside the same frame with nothing changed. "placed_per_idle" is the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchGameWorld.h"
#include "Timed.h"
#include "assets/LocaleConfigManager.h"
#include "assets/bundles/AssetAddress.h"
#include "assets/resources/ResourcesManager.h"
#include "framework/GameplayInfoManager.h"
#include "framework/GlobalData.h"
#include "framework/RoutineManager.h"
#include "framework/model/ModelLoaderHook.h"
#include "game/RoomManager.h"
#include "game/cache/CachedDataRoomList.h"
#include "game/player/CachedItemData.h"
#include "platform/assets/FileBytes.h"
#include "platform/assets/Template.h"
#include "platform/assets/TextAsset.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "screens/decorate/UIInHomeBottomController.h"
#include "ui/UIRoot.h"
#include "ui/window/UIManager.h"

namespace {

constexpr int kNodes = 60;
constexpr int kFilled = 20;
constexpr uint32_t kRoomId = 4343;
// Given to both the nodes and the item. The icon cached under ui_room_type_lamp belongs to this
// type, so change them together.
constexpr int32_t kItemType = 3;
constexpr int32_t kItemId = 5001;

// The room model: one bone a node, on a grid in front of the camera.
std::string RoomModelJson() {
    std::string bones;
    for (int i = 1; i <= kNodes; ++i) {
        // Ten columns and seven rows, 0.5 apart, so the 0.4-wide colliders do not touch. Node 1
        // lies at x -1.75, z 1.0; node 10 starts the second row at x -2.25, z 1.5; node 60 is
        // alone in the last row at z 4.0.
        const float x = static_cast<float>(i % 10) * 0.5f - 2.25f;
        const float z = static_cast<float>(i / 10) * 0.5f + 1.0f;
        bones += std::string(i > 1 ? "," : "") + R"({"name":"node_)" + std::to_string(i) +
                 R"(","transform":{"position":[)" + std::to_string(x) + ",0," + std::to_string(z) +
                 R"(]},"components":[{"type":"BoxCollider","center":[0,0.2,0],"size":[0.4,0.4,0.4]}]})";
    }
    return R"({"kind":"template","root":{"name":"bench_room","children":[{"name":"Nodes","children":[)" + bones +
           "]}]}}";
}

RoomManager::RoomNodeList MakeNodes() {
    auto list = std::make_shared<google::protobuf::RepeatedPtrField<RoomNode>>();
    for (int i = 1; i <= kNodes; ++i) {
        RoomNode& node = *list->Add();
        node.set_room_id(kRoomId);
        node.set_node_id(static_cast<uint32_t>(i));
        // Must equal the bone name written by RoomModelJson, which numbers from 1 as well.
        node.set_node_name("node_" + std::to_string(i));
        // Every third node gets type 2: 20 of the 60, and 14 of the 40 that stay empty (21, 24, up
        // to 60).
        node.set_node_type(i % 3 == 0 ? 2 : 1);
        node.set_node_item_type(kItemType);
    }
    return list;
}

// The whole scene of the benchmark. The member order matters: world comes first, so the engine
// exists before the managers and outlives them, and screen comes last, so its reference is dropped
// before the managers go.
struct DecoratingWorld {
    BenchGameWorld world;
    RoutineManager routines;
    GameplayInfoManager infos;
    RoomManager room;
    LocaleConfigManager locale;
    engine::Ref<UIInHomeBottomController> screen;

    DecoratingWorld() {
        routines.Init();
        routines.ToGlobal();
        infos.ToGlobal();
        locale.ToGlobal();
        locale.initBackUpConfig();
        auto camera = engine::SceneObject::Create("RoomCamera");
        camera->SetTag(engine::Camera::kMainCameraTag);
        camera->AddComponent<engine::Camera>();
        room.ToGlobal();
        room.OnGameResReady();
        const auto roomModel = engine::Template::Parse(RoomModelJson());
        const auto itemModel = engine::Template::Parse(
            R"({"kind":"template","root":{"name":"bench_item","layer":8,"components":[{"type":"Renderer"},{"type":"BoxCollider","size":[0.3,0.3,0.3]}]}})");
        // Stands in for model loading: it reports a new instance of an already parsed template
        // before it returns, so no file access enters the frames. Any path but the room's gets the
        // item model, so the room record's URL must match the one compared here.
        ModelLoaderHook::Install([roomModel, itemModel](const std::string& path, ModelLoaderHook::Report report,
                                                        ModelLoaderHook::ProgressFunction, bool, const std::string&) {
            report((path == "models/bench_room.ab" ? roomModel : itemModel)->Instantiate());
            return std::unique_ptr<ModelResHandle>();
        });
        const std::filesystem::path source = HD_SOURCE_DIR;
        MirelSDK::ResourcesManager::Instance()->SetAlwaysCache(true);
        // The resource manager takes the table loader over; the tables still come from content/configs.
        BenchGameWorld::ReadTablesFromContent();
        Cache("UI/InHome/UIInHomeBottom", engine::Template::Load(source / "content/UI/InHome/UIInHomeBottom.json"));
        Cache(ItemBase::kTemplatePath, engine::Template::Parse(R"({"kind":"template","root":{"name":"GoodsItem"}})"));
        // The window is opened by name, so the name must map to the very path its template was
        // cached under.
        GlobalData::g_pathFile.DicPathFileOther[UIInHomeBottomController::kWindowName] = "UI/InHome/UIInHomeBottom";
        // The item type's bubble icon.
        Cache("UI/Bench/ui_room_type_lamp",
              std::make_shared<engine::Sprite>("ui_room_type_lamp", nullptr, engine::Rect{0, 0, 4, 4}, glm::vec2(0.5f)));
        GlobalData::g_pathFile.DicPathFileOther["ui_room_type_lamp"] = "UI/Bench/ui_room_type_lamp";
        UIRoot::Instance();

        auto record = std::make_shared<Room>();
        record->set_room_id(kRoomId);
        record->set_resource_full_url("models/bench_room.ab");
        record->set_room_camera("0,1.6,-3;10,0,0");
        CachedDataRoomList::Instance().SetListRoomData(
            std::make_shared<CachedDataRoomList::RoomList>(CachedDataRoomList::RoomList{record}));
        room.S2C_OnRoomNodeCfg(MakeNodes());
        auto item = std::make_shared<Item>();
        item->set_item_id(kItemId);
        item->set_item_type(kItemType);
        item->set_item_price_type("1002");
        item->set_item_price(10);
        item->set_resource_full_url("models/bench_item.ab");
        CachedItemData::Instance().CacheGoods(kItemId, std::make_shared<Goods>(item));
        // A stock of 100 exceeds the 20 items placed during setup and the one the benchmark
        // places.
        auto bag = std::make_shared<Bag>();
        (*bag->mutable_items())[std::to_string(kItemId)] = 100;
        world.User().OnBagReceived(bag);
        room.LoadRoom(kRoomId, "", {});
        // Fills nodes 1 to 20. The room and the item's catalogue entry have to be in place by now,
        // which is why they come first.
        for (int i = 1; i <= kFilled; ++i) room.AddItem(i, kItemId);
        // Lets the room hand over the setup's placements before the screen exists. The frame after
        // opening then runs the new screen once outside the measured loop.
        Frame();
        screen = UIManager::Instance()
                     ->OpenWindow(UIInHomeBottomController::kWindowName, UIWindowType::PopupTip, UIWindowLayer::Normal)
                     .As<UIInHomeBottomController>();
        Frame();
    }
    // Closes the window and steps the engine while the room is still loaded, and keeps the model
    // hook until the room is unloaded. Hook and path map are static, and Google Benchmark may call
    // the function several times, each with a new world, so both are cleared here.
    ~DecoratingWorld() {
        UIManager::Instance()->CloseWindow(UIInHomeBottomController::kWindowName, true);
        world.Engine().RunFrames(1);
        room.UnloadCurrentRoom();
        ModelLoaderHook::Install({});
        routines.Release();
        GlobalData::g_pathFile.DicPathFileOther.clear();
    }

    // Puts an asset straight into the resource manager's cache, under the key derived from its
    // path. Caching the same path again replaces the earlier asset.
    static void Cache(const std::string& path, std::shared_ptr<engine::Object> asset) {
        MirelSDK::ResourcesManager::Instance()->dicCacheObject[AssetAddress::FromPath(path).key] = {std::move(asset),
                                                                                                  0};
    }
    // One game-loop frame: the room model hands its changes over, then the engine steps the screen.
    void Frame() {
        // Runs before the engine step, so an item placed between two frames reaches the screen in
        // the very next one.
        room.Update(0.016f);
        world.Engine().RunFrames(1);
    }
};

// Each iteration times an idle frame and then the frame after a placement. The library's own time
// covers both frames and the AddItem call together, so the separate costs are found only in the
// counters.
void BM_DecoratingFrameAfterPlacingBesideIdleFrame(benchmark::State& state) {
    DecoratingWorld world;
    // Node 21, the first one the setup left empty.
    const int32_t node = kFilled + 1;
    std::chrono::nanoseconds placed{0};
    std::chrono::nanoseconds idle{0};
    for (auto _ : state) {
        idle += Timed([&] { world.Frame(); });
        // Called outside Timed, so placed holds the cost of the frame that reacts and not of the
        // call itself.
        world.room.AddItem(node, kItemId);
        placed += Timed([&] { world.Frame(); });
        state.PauseTiming();
        // Empties the node again with the clock paused. The first frame takes in the removal; the
        // second gives leftover work a chance to finish before the next idle frame is timed.
        world.room.RemoveItem(node);
        world.Frame();
        world.Frame();
        state.ResumeTiming();
    }
    // Counted after the loop, when the node is empty again, so this is the marker count of the
    // idle state.
    state.counters["markers"] = static_cast<double>(world.screen->_bubbles.size() +
                                                    world.screen->_markNotOwned.size());
    state.counters["placed_us"] =
        static_cast<double>(placed.count()) / 1000.0 / static_cast<double>(state.iterations());
    // A ratio of the totals, not a mean of each iteration's ratio: 3 ms placed over 2 ms idle
    // gives 1.5. It is 0 when no idle time was measured.
    state.counters["placed_per_idle"] =
        idle.count() > 0 ? static_cast<double>(placed.count()) / static_cast<double>(idle.count()) : 0;
}
BENCHMARK(BM_DecoratingFrameAfterPlacingBesideIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// The room list over 500 cached live rooms: opening "UIChapterSelect" with its first frame (the cells of the
// first screen bound), one frame of scrolling a screen down and one frame of the list standing still, each
// beside building the 500 ChapterData of the list alone. Every room closes a day from now, so none closes
// while measured. The scroll's counter "cellsCreated" counts the cell objects made while
// scrolling (0 when the pool serves every row). Each opened window is destroyed outside the timing. The rooms
// carry no rewards and the tab sprites are not packed here: content ships no currency icons, and a missing
// picture would time its error line.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchGameWorld.h"
#include "assets/LocaleConfigManager.h"
#include "assets/bundles/AssetAddress.h"
#include "assets/resources/ResourcesManager.h"
#include "framework/GlobalData.h"
#include "game/cache/CachedDataRoomList.h"
#include "game/cache/ChapterData.h"
#include "platform/assets/FileBytes.h"
#include "platform/assets/Template.h"
#include "platform/assets/TextAsset.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "screens/roomlist/UIChapterSelectController.h"
#include "ui/UIRoot.h"
#include "ui/window/UIManager.h"

namespace {

constexpr int kRooms = 500;
constexpr const char* kPath = "UI/RoomList/UIChapterSelect";
constexpr std::chrono::hours kOpenFor{24};

struct RoomListWorld {
    BenchGameWorld game;
    LocaleConfigManager locale;

    RoomListWorld() {
        locale.ToGlobal();
        MirelSDK::ResourcesManager& resources = *MirelSDK::ResourcesManager::Instance();
        resources.SetAlwaysCache(true);
        // The resource manager takes the table loader over; the tables still come from content/configs.
        BenchGameWorld::ReadTablesFromContent();
        GlobalData::g_pathFile.DicPathFileOther[UIChapterSelectController::kWindowName] = kPath;
        resources.dicCacheObject[AssetAddress::FromPath(kPath).key] = {
            engine::Template::Load(HD_SOURCE_DIR "/content/UI/RoomList/UIChapterSelect.json"), 0};
        // The tab pictures.
        for (const char* sprite : {"ui_roomListBtn", "ui_roomListBtn_1"}) {
            const std::string path = std::string("UI/Bench/") + sprite;
            resources.dicCacheObject[AssetAddress::FromPath(path).key] = {
                std::make_shared<engine::Sprite>(sprite, nullptr, engine::Rect{0, 0, 4, 4}, glm::vec2(0.5f)), 0};
            GlobalData::g_pathFile.DicPathFileOther[sprite] = path;
        }
        UIRoot::Instance();
        const auto closing = std::chrono::duration_cast<std::chrono::seconds>(
                                 (std::chrono::system_clock::now() + kOpenFor).time_since_epoch())
                                 .count();
        auto rooms = std::make_shared<CachedDataRoomList::RoomList>();
        for (uint32_t id = 1; id <= kRooms; ++id) {
            auto room = std::make_shared<Room>();
            room->set_room_id(id);
            room->set_room_name("room " + std::to_string(id));
            room->set_room_act_type(id % 3 == 0 ? "1" : "0");
            room->set_close_time(static_cast<decltype(room->close_time())>(closing));
            rooms->push_back(std::move(room));
        }
        CachedDataRoomList::Instance().SetListRoomData<CListRoom>(rooms);
    }
    ~RoomListWorld() {
        UIManager::Instance()->ClearAllWindows();
        game.Engine().RunFrames(1);
        GlobalData::g_pathFile.DicPathFileOther.clear();
    }

    engine::Ref<UIChapterSelectController> Open() {
        const auto window = UIManager::Instance()
                                ->OpenWindow(UIChapterSelectController::kWindowName, UIWindowType::PopupTip,
                                             UIWindowLayer::Normal)
                                .As<UIChapterSelectController>();
        game.Engine().RunFrames(1);
        return window;
    }
    void Close() {
        UIManager::Instance()->CloseWindow(UIChapterSelectController::kWindowName, true);
        game.Engine().RunFrames(1);
    }
};

void BM_BuildChapterData(benchmark::State& state) {
    RoomListWorld world;
    const auto& rooms = *CachedDataRoomList::Instance().GetLiveRoomDataList();
    for (auto _ : state) {
        std::vector<ChapterData> datas;
        datas.reserve(rooms.size());
        for (const auto& room : rooms) datas.push_back(ChapterData{room, ChapterListType::LiveRoom});
        benchmark::DoNotOptimize(datas.data());
    }
}
BENCHMARK(BM_BuildChapterData);

void BM_OpenRoomList(benchmark::State& state) {
    RoomListWorld world;
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.Open().Get());
        state.PauseTiming();
        world.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenRoomList);

// The opened list, with the pool holding what a screen of scrolling needs.
struct OpenRoomList {
    RoomListWorld world;
    engine::Ref<UIChapterSelectController> list = world.Open();
    engine::Ref<engine::Transform> content = list->LRSV->GetTransform()->Find("Viewport/RoomGrid");
    float screen =
        engine::RectTransform::Of(list->LRSV->GetTransform()->Find("Viewport")->GetSceneObject())->Size().y;

    OpenRoomList() {
        // One screen down and back first.
        content->SetLocalPosition({0, screen, 0});
        Frame();
        content->SetLocalPosition({0, 0, 0});
        Frame();
    }
    void Frame() { world.game.Engine().RunFrames(1, UIListBase::kUpdateInterval); }
};

void BM_ScrollRoomListAScreenDown(benchmark::State& state) {
    OpenRoomList open;
    const auto& list = open.list;
    const auto& content = open.content;
    const float screen = open.screen;
    const float end = list->_LiveRoomchapterList->Rows().OffsetOf(kRooms - 1) - screen;
    const auto cellCount = [&] {
        size_t attached = 0;
        for (const auto& slot : list->_LiveRoomchapterList->Slots()) attached += slot->HasItem() ? 1 : 0;
        return attached + list->_LiveRoomchapterList->Pool().size();
    };
    const size_t cellsBefore = cellCount();
    float y = 0;
    for (auto _ : state) {
        y += screen;
        if (y > end) {
            state.PauseTiming();
            y = screen;
            content->SetLocalPosition({0, 0, 0});
            open.Frame();
            state.ResumeTiming();
        }
        content->SetLocalPosition({0, y, 0});
        open.Frame();
    }
    state.counters["cellsCreated"] = static_cast<double>(cellCount() - cellsBefore);
}
BENCHMARK(BM_ScrollRoomListAScreenDown);

void BM_RoomListIdleFrame(benchmark::State& state) {
    OpenRoomList open;
    for (auto _ : state) open.Frame();
}
BENCHMARK(BM_RoomListIdleFrame);

}  // namespace

// The store's item picker over one item type of 2,000 catalogue items: one RunLogic (filtering, the
// entries, their sort, then the frame that fills the first cells), against a plain stable sort of the
// same entries in the same iteration; and one frame's work while that Shop list scrolls a row per frame,
// beside one frame of the same screen standing still.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchGameWorld.h"
#include "Timed.h"
#include "assets/bundles/AssetAddress.h"
#include "assets/resources/ResourcesManager.h"
#include "framework/GlobalData.h"
#include "framework/RoutineManager.h"
#include "game/player/CachedItemData.h"
#include "platform/assets/FileBytes.h"
#include "platform/assets/Template.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Transform.h"
#include "screens/picker/ItemListSort.h"
#include "screens/store/UIGameStoreController.h"
#include "ui/UIRoot.h"
#include "ui/window/UIManager.h"

namespace {

// PickerWorld seeds the resource cache, fills the goods cache with one item type and opens the
// store window, whose picker the benchmarks drive directly. RunLogic followed by DoUpdata brings
// up the list; the first benchmark repeats that pair beside a plain sort, while ShopShown does it
// once and then only steps frames. The scrolling benchmark moves the grid before each frame and
// the idle one does not, so their difference is the cost of scrolling.
constexpr int kItems = 2000;
constexpr int kType = 7;

// A shipped template, read from content/ as the bundles hold it.
std::shared_ptr<engine::Template> ShippedTemplate(const std::string& path) {
    const auto bytes = engine::FileBytes::Read(std::filesystem::path(HD_SOURCE_DIR) / "content" / (path + ".json"));
    return engine::Template::Parse(std::string(bytes->begin(), bytes->end()));
}

struct PickerWorld {
    // Declared first, so the game world is built before the routines and the store reference and
    // is destroyed after them.
    BenchGameWorld world;
    RoutineManager routines;
    engine::Ref<UIGameStoreController> store;

    PickerWorld() {
        routines.Init();
        routines.ToGlobal();
        MirelSDK::ResourcesManager& resources = *MirelSDK::ResourcesManager::Instance();
        resources.SetAlwaysCache(true);
        // The resource manager takes the table loader over; the tables still come from content/configs.
        BenchGameWorld::ReadTablesFromContent();
        Cache("UI/Bench/UIGameStore", ShippedTemplate("UI/Store/UIGameStore"));
        Cache(ItemBase::kTemplatePath, ShippedTemplate(ItemBase::kTemplatePath));
        Cache(UIGameStoreController::kTypeItemTemplate, ShippedTemplate(UIGameStoreController::kTypeItemTemplate));
        // These sprites have no texture, only a 4 by 4 rect. Each is cached under a bench path and
        // its name entered in the path table, so that a lookup by name ends at the cached sprite.
        for (const char* sprite : {"ui_pic_awake_loading", "ui_common_icon_cash", "ui_search_types_btn_material01",
                                   "ui_search_types_btn_material02", "ui_search_types_btn_color01",
                                   "ui_search_types_btn_color02", "ui_color_white", "ui_color_grey",
                                   "ui_color_brown", "ui_shop_type_table", "ui_shop_type_sofa", "ui_shop_type_rug",
                                   "ui_shop_type_lamp"}) {
            Cache(
                std::string("UI/Bench/") + sprite,
                std::make_shared<engine::Sprite>(sprite, nullptr, engine::Rect{0, 0, 4, 4}, glm::vec2(0.5f)));
            GlobalData::g_pathFile.DicPathFileOther[sprite] = std::string("UI/Bench/") + sprite;
        }
        // The window is opened by name, so that name must lead to the path its template was cached
        // under above.
        GlobalData::g_pathFile.DicPathFileOther[UIGameStoreController::kWindowName] = "UI/Bench/UIGameStore";
        UIRoot::Instance();
        for (int index = 0; index < kItems; ++index) {
            auto item = std::make_shared<Item>();
            item->set_item_id(static_cast<uint32_t>(100000 + index));
            item->set_item_type(kType);
            // Every seventh item gets level 99: indices 0, 7, up to 1995, which is 286 items, with
            // the other 1,714 at level 0. The two levels are interleaved, so a sort by level has
            // to move entries, and equal levels are common enough for stability to matter.
            item->set_item_level(index % 7 == 0 ? 99 : 0);
            item->set_item_price_type("1002");
            item->set_item_price(10);
            item->set_thumbnail_url("thumbs/" + std::to_string(index) + ".png");
            CachedItemData::Instance().CacheGoods(100000 + index, std::make_shared<Goods>(item));
        }
        store = UIManager::Instance()
                    ->OpenWindow(UIGameStoreController::kWindowName, UIWindowType::PopupTip,
                                 UIWindowLayer::Normal)
                    .As<UIGameStoreController>();
    }
    // The window is closed first, while the routines and the engine it runs on still exist. The
    // path table is shared and would otherwise keep its entries after this world is gone.
    ~PickerWorld() {
        UIManager::Instance()->CloseWindow(UIGameStoreController::kWindowName, true);
        routines.Release();
        GlobalData::g_pathFile.DicPathFileOther.clear();
    }

    static void Cache(const std::string& path, std::shared_ptr<engine::Object> asset) {
        MirelSDK::ResourcesManager::Instance()->dicCacheObject[AssetAddress::FromPath(path).key] = {
            std::move(asset), 0};
    }
    // The reference points into the open store window, so it must not be used after the window
    // closes.
    SetChangeShopOrBag& Picker() { return *store->_setChangeShopOrBag; }
};

void BM_PickerRunLogicAgainstStableSort(benchmark::State& state) {
    PickerWorld world;
    const CachedItemData::GoodsList goods = CachedItemData::Instance().GetGoodsListByTypeId(kType);
    std::vector<ItemData> entries(goods.size());
    // Only the goods pointer is filled in, which is all the baseline's comparison reads.
    for (size_t index = 0; index < goods.size(); ++index) entries[index].goods = goods[index];
    double picker = 0;
    double baseline = 0;
    for (auto _ : state) {
        // Both parts are timed in the same iteration, so a change in machine speed touches them
        // alike. The benchmark's own time covers the picker, the copy and the sort together; the
        // ratio counter is what separates them.
        picker += static_cast<double>(Timed([&] {
                                          world.Picker().RunLogic(0, kType, 0, nullptr, 0, nullptr);
                                          world.Picker().DoUpdata();
                                      }).count());
        // Each sort needs a fresh unsorted copy, since sorting an already sorted list would be
        // cheaper. The copy is made outside Timed and so stays out of the baseline.
        std::vector<ItemData> copy = entries;
        baseline += static_cast<double>(
            Timed([&] {
                std::stable_sort(copy.begin(), copy.end(), [](const ItemData& a, const ItemData& b) {
                    return a.goods->itemLevel() < b.goods->itemLevel();
                });
            }).count());
        benchmark::DoNotOptimize(copy.data());
    }
    state.counters["ratio"] = baseline > 0 ? picker / baseline : 0;
    state.counters["shop_entries"] =
        static_cast<double>(world.Picker().itemListOutHomeShop->ListItemData().size());
}
BENCHMARK(BM_PickerRunLogicAgainstStableSort)->Unit(benchmark::kMicrosecond);

// The picker with the Shop list of all the items shown.
struct ShopShown {
    PickerWorld world;
    // Bound to the picker inside world, so world has to be declared above it.
    SetChangeShopOrBag& picker = world.Picker();

    ShopShown() {
        picker.RunLogic(0, kType, 0, nullptr, 0, nullptr);
        picker.DoUpdata();
    }
    // A step lasts exactly the list's update interval, so each frame carries one interval's worth
    // of list updating.
    void Frame() { world.world.Engine().Step(UIListBase::kUpdateInterval); }
};

void BM_PickerFrameWhileShopScrolls(benchmark::State& state) {
    ShopShown shown;
    SetChangeShopOrBag& picker = shown.picker;
    const engine::Ref<engine::Transform> gridV = picker.GridV->GetTransform();
    const float row = 270;
    // Four items make a row, so 2,000 items give 500 rows.
    const int rows = kItems / 4;
    int current = 0;
    for (auto _ : state) {
        // The first frame shows row 1 at 270, and row 499 lies at 134,730. After that the position
        // wraps to 0, so one frame in 500 is a long jump back rather than a single row.
        current = (current + 1) % rows;
        gridV->SetLocalPosition({0, row * static_cast<float>(current), 0});
        shown.Frame();
    }
    // Set against the 2,000 items, this shows how many cells the list holds at the end.
    state.counters["live_cells"] = static_cast<double>(picker.itemListOutHomeShop->LiveCells().size());
}
BENCHMARK(BM_PickerFrameWhileShopScrolls)->Unit(benchmark::kMicrosecond);

void BM_PickerFrameShopIdle(benchmark::State& state) {
    ShopShown shown;
    for (auto _ : state) shown.Frame();
}
BENCHMARK(BM_PickerFrameShopIdle)->Unit(benchmark::kMicrosecond);

}  // namespace

// Opening a window: OpenWindow of a 300-object template with 100 texts (create, attach and wake the
// controller with every text localised, place it in its layer), against instantiating the same template
// alone. Each iteration's window is destroyed outside the timing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "assets/LocaleConfigManager.h"
#include "assets/bundles/AssetAddress.h"
#include "assets/resources/ResourcesManager.h"
#include "framework/GlobalData.h"
#include "platform/assets/Template.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "ui/UIRoot.h"
#include "ui/window/UIManager.h"
#include "ui/window/UIWindowController.h"

namespace {

constexpr const char* kWindow = "UIBenchWindow";
constexpr const char* kPath = "UI/Bench/UIBenchWindow";
// Counts the root and the groups too: 1 + 10 + 289 items.
constexpr int kObjects = 300;
constexpr int kTexts = 100;

// The template holds no controller component, so opening the window has to attach this one. Its
// registered name is the window's name followed by "Controller".
class UIBenchWindowController : public UIWindowController {
public:
    void PrivateAwake() override { GetItem("Group0/Item0"); }
};
ENGINE_REGISTER_COMPONENT(UIBenchWindowController, "UIBenchWindowController")

// A root, 10 groups and 289 items below them; the first 100 items carry a text key.
std::shared_ptr<engine::Template> BenchTemplate() {
    std::string groups;
    int item = 0;
    for (int group = 0; group < 10; ++group) {
        std::string children;
        // The item count runs on across groups while index restarts, so names repeat from Item0 in
        // each group. Nine groups take 29 items (261) and the last takes the remaining 28. The 100
        // texts fill groups 0 to 2 (87) and the first 13 items of group 3.
        for (int index = 0; item < kObjects - 11 && index < 29; ++index, ++item) {
            const std::string text = item < kTexts ? R"(,"components":[{"type":"Text","text":" &key.BENCH_)" +
                                                         std::to_string(item) + R"( "}])"
                                                   : "";
            children += std::string(children.empty() ? "" : ",") + R"({"name":"Item)" + std::to_string(index) +
                        "\"" + text + "}";
        }
        groups += std::string(groups.empty() ? "" : ",") + R"({"name":"Group)" + std::to_string(group) +
                  R"(","children":[)" + children + "]}";
    }
    return engine::Template::Parse(R"({"kind":"template","root":{"name":"UIBenchWindow",
        "components":[{"type":"Canvas","overrideSorting":true}],"children":[)" + groups + "]}}");
}

// The engine member comes first, so it exists before the locale and the template are built and
// outlives both. The benchmark library may call a benchmark function several times, and each call
// builds a new world.
struct WindowWorld {
    engine::Engine engine;
    LocaleConfigManager locale;
    std::shared_ptr<engine::Template> source = BenchTemplate();

    WindowWorld() {
        engine::Application::SetBuiltinResourcesPath(HD_SOURCE_DIR "/content/builtin");
        locale.ToGlobal();
        auto& texts = locale.localeConfigs[Locale::ENGLISH];
        for (int key = 0; key < kTexts; ++key) texts["BENCH_" + std::to_string(key)] = "Text " + std::to_string(key);
        MirelSDK::ResourcesManager& resources = *MirelSDK::ResourcesManager::Instance();
        resources.SetAlwaysCache(true);
        // Together with the path entry below, this leads from the window's name to its path and on
        // to the in-memory template. Both entries must use kPath, or the name would lead to a path
        // with no cached template.
        resources.dicCacheObject[AssetAddress::FromPath(kPath).key] = {source, 0};
        GlobalData::g_pathFile.DicPathFileOther[kWindow] = kPath;
        UIRoot::Instance();
    }
    // The path map is global and outlives this world, so its entry is removed here.
    ~WindowWorld() { GlobalData::g_pathFile.DicPathFileOther.clear(); }
};

void BM_InstantiateTemplate(benchmark::State& state) {
    WindowWorld world;
    // Needs the world above, whose constructor has already created the UI root.
    const auto root = UIRoot::Instance()->mRoot->GetTransform();
    for (auto _ : state) {
        const auto copy = world.source->Instantiate(root);
        benchmark::DoNotOptimize(copy.Get());
        state.PauseTiming();
        // Destroyed on each pass so that copies do not pile up under the root; pausing the timer
        // has a cost of its own, which both benchmarks carry.
        engine::DestroyImmediate(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateTemplate);

void BM_OpenWindow(benchmark::State& state) {
    WindowWorld world;
    UIManager& manager = *UIManager::Instance();
    for (auto _ : state) {
        const auto window = manager.OpenWindow(kWindow, UIWindowType::PopupTip, UIWindowLayer::Tips);
        benchmark::DoNotOptimize(window.Get());
        state.PauseTiming();
        // Taken before the close, while the controller is still there to ask; the object is then
        // destroyed explicitly, so the next pass builds a new window.
        const auto object = window->GetSceneObject();
        manager.CloseWindow(kWindow, true);
        engine::DestroyImmediate(object);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWindow);

}  // namespace

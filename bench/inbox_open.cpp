// Opening the profile's inbox tab with 500 cached mails (one row cloned from the shipped row template
// per mail, with its texts, colours and tap) and the frame after it, against cloning the 500 rows alone.
// The rows of one iteration are destroyed, and the frame that lets the world go of them run, outside the
// timing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/LocaleConfigManager.h"
#include "assets/bundles/AssetAddress.h"
#include "assets/resources/ResourcesManager.h"
#include "framework/GlobalData.h"
#include "framework/RoutineManager.h"
#include "framework/scene/myHelp.h"
#include "game/cache/CachedEmail.h"
#include "platform/assets/FileBytes.h"
#include "platform/assets/Template.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Transform.h"
#include "screens/personal/UIPersonalController.h"
#include "ui/UIRoot.h"
#include "ui/window/UIManager.h"

namespace {

// Both benchmarks build an InboxWorld, which sets up the managers, seeds the resource cache,
// caches the mails and opens the profile window before any timing starts. One then runs the tab's
// own click handler and a frame, while the other clones the row template straight into the same
// grid, so the gap between them is what the tab adds to plain cloning. Each iteration ends by
// emptying the grid with the timer paused, so rows never pile up from one iteration to the next.
constexpr int kMails = 500;
constexpr const char* kPath = "UI/Personal/UIPersonal";

std::shared_ptr<engine::Template> ShippedProfile() {
    const auto bytes = engine::FileBytes::Read(std::string(HD_SOURCE_DIR "/content/") + kPath + ".json");
    return engine::Template::Parse(std::string(bytes->begin(), bytes->end()));
}

// The profile open on its designs tab over the shipped template, 500 unread mails cached.
struct InboxWorld {
    // Declared first, so the engine exists before the managers and the profile reference, and
    // outlives them when the members are destroyed in reverse order.
    engine::Engine engine;
    LocaleConfigManager locale;
    RoutineManager routines;
    engine::Ref<UIPersonalController> profile;

    InboxWorld() {
        engine::Application::SetBuiltinResourcesPath(HD_SOURCE_DIR "/content/builtin");
        locale.ToGlobal();
        locale.initBackUpConfig();
        routines.ToGlobal();
        routines.Init();
        MirelSDK::ResourcesManager& resources = *MirelSDK::ResourcesManager::Instance();
        resources.SetAlwaysCache(true);
        Cache(resources, UIPersonalController::kWindowName, kPath, ShippedProfile());
        // The three sprites share this one small texture, and each sprite's rect covers it whole.
        const auto texture = std::make_shared<engine::Texture2D>(4, 4);
        for (const char* picture : {UIPersonalController::kTabChosen, UIPersonalController::kTabGrey,
                                    UIPersonalController::kDefaultHead}) {
            Cache(resources, picture, std::string("UI/Personal/") + picture,
                  std::make_shared<engine::Sprite>(picture, texture, engine::Rect{0, 0, 4, 4}, glm::vec2(0.5f)));
        }
        // The ids run from mail-0 to mail-499, so no two mails share one.
        std::vector<std::shared_ptr<Mail>> mails;
        for (int index = 0; index < kMails; ++index) {
            auto mail = std::make_shared<Mail>();
            mail->set_mail_id("mail-" + std::to_string(index));
            mail->mutable_mail_info()->set_title("Mail number " + std::to_string(index));
            mails.push_back(std::move(mail));
        }
        CachedEmail::Instance().RefreshData(mails);
        UIRoot::Instance();
        profile = UIManager::Instance()
                      ->OpenWindow(UIPersonalController::kWindowName, UIWindowType::PopupTip, UIWindowLayer::Normal)
                      .As<UIPersonalController>();
        // Runs one frame so that the work of opening the window is not counted in the first timed
        // iteration.
        engine.Step(0.016f);
    }
    // This body runs while the engine and managers are still alive. The mail cache and the path
    // table are shared state that outlasts the struct, so both are emptied here for the next
    // world, as a benchmark function may be called more than once.
    ~InboxWorld() {
        CachedEmail::Instance().RefreshData({});
        GlobalData::g_pathFile.DicPathFileOther.clear();
        routines.Release();
    }

    // An asset is found by name in two steps: the name gives a path, and the key made from that
    // path gives the asset. Both entries are plain assignments, so caching a name again replaces
    // the old entry.
    static void Cache(MirelSDK::ResourcesManager& resources, const std::string& name, const std::string& path,
                      std::shared_ptr<engine::Object> asset) {
        resources.dicCacheObject[AssetAddress::FromPath(path).key] = {std::move(asset), 0};
        GlobalData::g_pathFile.DicPathFileOther[name] = path;
    }
};

void BM_OpenInboxTab(benchmark::State& state) {
    InboxWorld world;
    for (auto _ : state) {
        world.profile->BtnEmail_Click(world.profile->BtnEmail);
        world.engine.Step(0.016f);
        state.PauseTiming();
        myHelp::ClearChildsImmediate(world.profile->EmailGrid);
        world.engine.Step(0.016f);
        state.ResumeTiming();
    }
    state.counters["rows"] = kMails;
}
BENCHMARK(BM_OpenInboxTab)->Unit(benchmark::kMillisecond);

void BM_CloneRowsAlone(benchmark::State& state) {
    InboxWorld world;
    // Fetched once before the loop, so the timed part holds only the cloning.
    const engine::Ref<engine::Transform> grid = world.profile->EmailGrid->GetTransform();
    for (auto _ : state) {
        for (int index = 0; index < kMails; ++index) {
            const auto row = myHelp::CloneAndSetParent(world.profile->EmailItem, grid);
            benchmark::DoNotOptimize(row.Get());
        }
        state.PauseTiming();
        myHelp::ClearChildsImmediate(world.profile->EmailGrid);
        state.ResumeTiming();
    }
    state.counters["rows"] = kMails;
}
BENCHMARK(BM_CloneRowsAlone)->Unit(benchmark::kMillisecond);

}  // namespace

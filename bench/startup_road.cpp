// A warm data folder to the lobby bars on loopback: the start-up loading, the login of a returning
// player and the post-login load, frames stepped back to back against the executable's own game and
// resource server. Beside it, in the same run, the same road's start-up part alone (to the login window).
// "road_ms" and "road_frames" are the road's figures, "road_per_startup" the ratio of their times.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "BenchTempFolder.h"
#include "Timed.h"
#include "app/ClientStartup.h"
#include "app/MyMain.h"
#include "app/main/EmbeddedGameServer.h"
#include "app/main/PrivacyDialogAgreement.h"
#include "net/api/APIEnvironment.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "ui/dialogs/UIMsgBoxController.h"
#include "ui/window/UIManager.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMaxFrames = 3000;
constexpr float kFrameTime = 1.0f / 30.0f;

bool IsOpen(const std::string& window) {
    if (!UIManager::Instance()) return false;
    const engine::Ref<UIWindow> found = UIManager::Instance()->GetUIWindow<UIWindow>(window);
    return found && found->mIsOpen;
}

bool AtLogin() {
    return IsOpen("UILogin");
}
bool AtLobby() {
    return IsOpen("UILobbyTop") && IsOpen("UILobbyBottom");
}

// The client on one data folder, started as the executable starts it, against one embedded server.
class ClientRun {
public:
    ClientRun(const fs::path& dataFolder, std::unique_ptr<EmbeddedGameServer>& server) {
        engine::Application::SetPersistentDataPath(dataFolder.string());
        engine_ = std::make_unique<engine::Engine>();
        PrivacyDialogAgreement::Install(*engine_);
        const fs::path content = fs::path(HD_SOURCE_DIR) / "content";
        if (!ClientStartup::Prepare(content)) throw std::runtime_error("the client's settings are missing");
        if (!server)
            server = std::make_unique<EmbeddedGameServer>(EmbeddedGameServer::StateFolderBeside(dataFolder),
                                                          content);
        server->ServeTheClient();
        main_ = engine::SceneObject::Create("GameRoot")->AddComponent<MyMain>();
    }
    ~ClientRun() {
        engine::DestroyImmediate(main_);
        engine_.reset();
        MirelSDK::APIEnvironment::Reset();
    }

    // Steps frames until `done`; throws, naming the windows and the message box on screen, when it does
    // not come.
    void Until(const std::function<bool()>& done, const char* what) {
        const int before = engine::Time::frameCount();
        if (!engine_->RunUntil(done, kMaxFrames, kFrameTime))
            throw std::runtime_error(std::string("never reached ") + what + "; on screen:" + OnScreen());
        frames += engine::Time::frameCount() - before;
    }
    // Presses Play on the login window as a player whose tutorial room is done.
    void Play() {
        MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>()->Guide().GuideStepListNew().Add(1);
        const engine::Ref<UIWindow> login = UIManager::Instance()->GetUIWindow<UIWindow>("UILogin");
        if (!engine::EventSystem::Click(login->FindObj("BtnPlaygame")))
            throw std::runtime_error("Play did not click");
    }

    int frames = 0;

private:
    static std::string OnScreen() {
        std::string shown;
        for (const std::string& name : UIManager::Instance()->mMemoryWindows.Keys()) {
            if (IsOpen(name)) shown += " " + name;
        }
        if (const auto box = UIManager::Instance()->GetOpenedWindow<UIMsgBoxController>())
            shown += " \"" + box->TxtContent->GetComponent<engine::Text>()->GetText() + "\"";
        return shown;
    }

    std::unique_ptr<engine::Engine> engine_;
    engine::Ref<MyMain> main_;
};

void BM_WarmDataFolderToTheLobbyBars(benchmark::State& state) {
    BenchTempFolder folder("hd-bench-road");
    const fs::path data = folder.Path() / "data";
    std::unique_ptr<EmbeddedGameServer> server;
    {
        // A first start makes the data folder warm and the player known to the server.
        ClientRun cold(data, server);
        cold.Until(AtLogin, "the login window");
        cold.Play();
        cold.Until(AtLobby, "the lobby bars");
    }
    std::chrono::nanoseconds roadTime{0};
    std::chrono::nanoseconds startupTime{0};
    int roadFrames = 0;
    for (auto _ : state) {
        roadTime += Timed([&] {
            ClientRun run(data, server);
            run.Until(AtLogin, "the login window");
            run.Play();
            run.Until(AtLobby, "the lobby bars");
            roadFrames += run.frames;
        });
        startupTime += Timed([&] {
            ClientRun run(data, server);
            run.Until(AtLogin, "the login window");
        });
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["road_ms"] = std::chrono::duration<double, std::milli>(roadTime).count() / iterations;
    state.counters["road_frames"] = roadFrames / iterations;
    state.counters["startup_ms"] =
        std::chrono::duration<double, std::milli>(startupTime).count() / iterations;
    state.counters["road_per_startup"] =
        static_cast<double>(roadTime.count()) / static_cast<double>(startupTime.count());
}
BENCHMARK(BM_WarmDataFolderToTheLobbyBars)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

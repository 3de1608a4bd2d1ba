// One frame's fan-out over the 34 registered subsystems: the manager's update list alone, and a
// whole engine frame with the start-up component forwarding to it. The game is started as the executable
// starts it, on a fresh data folder, against the executable's own game and resource server.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "BenchTempFolder.h"
#include "app/ClientStartup.h"
#include "app/MyMain.h"
#include "app/main/EmbeddedGameServer.h"
#include "framework/Main.h"
#include "net/api/APIEnvironment.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"

namespace {

constexpr float kFrameTime = 1.0f / 30.0f;

// The started game, on its own data folder and server, until it goes.
class StartedGame {
public:
    StartedGame() {
        const std::filesystem::path data = folder_.Path() / "data";
        const std::filesystem::path content = std::filesystem::path(HD_SOURCE_DIR) / "content";
        engine::Application::SetPersistentDataPath(data.string());
        engine_ = std::make_unique<engine::Engine>();
        if (!ClientStartup::Prepare(content)) throw std::runtime_error("the client's settings are missing");
        server_ = std::make_unique<EmbeddedGameServer>(EmbeddedGameServer::StateFolderBeside(data), content);
        server_->ServeTheClient();
        main_ = engine::SceneObject::Create("GameRoot")->AddComponent<MyMain>();
        engine_->Step(kFrameTime);
    }
    ~StartedGame() {
        engine::DestroyImmediate(main_);
        engine_.reset();
        MirelSDK::APIEnvironment::Reset();
    }

    engine::Engine& Engine() { return *engine_; }

private:
    BenchTempFolder folder_{"hd-bench-fanout"};
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<EmbeddedGameServer> server_;
    engine::Ref<MyMain> main_;
};

void BM_SubSystemUpdateFanOut(benchmark::State& state) {
    StartedGame game;
    SubSystemManager& manager = Main::Game()->GetSubSystemManager();
    for (auto _ : state) {
        manager.Update(kFrameTime);
    }
    state.counters["subsystems"] = static_cast<double>(manager.UpdateList().size());
}
BENCHMARK(BM_SubSystemUpdateFanOut);

void BM_EngineFrameWithGame(benchmark::State& state) {
    StartedGame game;
    for (auto _ : state) {
        game.Engine().Step(kFrameTime);
    }
}
BENCHMARK(BM_EngineFrameWithGame);

}  // namespace

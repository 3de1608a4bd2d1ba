// One frame's fan-out over the 34 registered subsystems: the manager's update list alone, and a
// whole engine frame with the start-up component forwarding to it. The game runs on a fresh data folder
// and the built-in content.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchTempFolder.h"
#include "app/MyMain.h"
#include "framework/Main.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"

namespace {

constexpr float kFrameTime = 1.0f / 30.0f;

// Points the application at a fresh data folder and the built-in content until it goes.
class BenchFolders {
public:
    BenchFolders() {
        engine::Application::SetPersistentDataPath(folder_.Path().string());
        engine::Application::SetBuiltinResourcesPath(
            (std::filesystem::path(HD_SOURCE_DIR) / "content/builtin").string());
    }

private:
    BenchTempFolder folder_{"hd-bench-fanout"};
};

engine::Ref<MyMain> StartGame() {
    engine::Ref<MyMain> startup = engine::SceneObject::Create("GameRoot")->AddComponent<MyMain>();
    engine::Engine::Current().Step(kFrameTime);
    return startup;
}

void BM_SubSystemUpdateFanOut(benchmark::State& state) {
    BenchFolders folders;
    engine::Engine engine;
    StartGame();
    SubSystemManager& manager = Main::Game()->GetSubSystemManager();
    for (auto _ : state) {
        manager.Update(kFrameTime);
    }
    state.counters["subsystems"] = static_cast<double>(manager.UpdateList().size());
}
BENCHMARK(BM_SubSystemUpdateFanOut);

void BM_EngineFrameWithGame(benchmark::State& state) {
    BenchFolders folders;
    engine::Engine engine;
    StartGame();
    for (auto _ : state) {
        engine.Step(kFrameTime);
    }
}
BENCHMARK(BM_EngineFrameWithGame);

}  // namespace

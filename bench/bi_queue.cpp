// Queueing 100,000 analytics events through BIManager with the backup on (after every 1,000 events one
// frame of just over 2 s, so the whole capped queue is written, enciphered, to the stored settings 100
// times; no network, so nothing is uploaded), beside protobuf serialisation of the same events alone.
// Both report items_per_second: events per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BenchTempFolder.h"
#include "analytics/BIManager.h"
#include "analytics/schema/home/home_bi.pb.h"
#include "net/api/APIEnvironment.h"
#include "net/api/APIManager.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"

namespace {

constexpr int kEvents = 100000;
constexpr int kEventsPerFrame = 1000;
constexpr float kBackupFrame = 2.1f;

BiEventHome MakeEvent(int index) {
    BiEventHome event;
    BiEventHome::Common* common = event.mutable_common();
    common->set_level(12);
    common->set_exp(34567);
    common->set_name("player_0001");
    common->set_gem(250);
    common->set_cash(12000 + index % 100);
    common->set_energy(30);
    BiEventHome::GameEvent* game = event.mutable_game_event();
    game->set_game_event_type(static_cast<BiEventHome::GameEventType>(1 + index % 5));
    game->set_status("success");
    game->set_duration(1200 + index % 300);
    game->set_data1("room_" + std::to_string(2000 + index % 40));
    return event;
}

// A fresh engine with a temporary data folder, the shipped build settings (the device cipher's key), the
// save ready and no network; removed again at the end.
class BenchWorld {
public:
    BenchWorld() {
        engine::Application::SetPersistentDataPath(folder_.Path().string());
        const std::filesystem::path sourceRoot = HD_SOURCE_DIR;
        engine::Application::SetBuiltinResourcesPath((sourceRoot / "content/builtin").string());
        engine_ = std::make_unique<engine::Engine>();
        MirelSDK::APIEnvironment::Reachability = [] { return 0; };
        MirelSDK::APIManager::Instance();
        MirelSDK::StorageManager::Instance()->Init(
            {std::make_shared<MirelSDK::StorageCommon>(), std::make_shared<StorageDomora>()});
        MirelSDK::BIManager::Instance();
        engine_->RunFrames(1);
    }
    ~BenchWorld() {
        engine_.reset();
        MirelSDK::APIEnvironment::Reset();
    }

    engine::Engine& Engine() { return *engine_; }

private:
    BenchTempFolder folder_{"hd-bench-bi"};
    std::unique_ptr<engine::Engine> engine_;
};

void BM_QueueWithBackup(benchmark::State& state) {
    BenchWorld world;
    const engine::Ref<MirelSDK::BIManager> bi = MirelSDK::BIManager::Instance();
    for (auto _ : state) {
        for (int index = 0; index < kEvents; ++index) {
            bi->SendEvent(MakeEvent(index));
            if ((index + 1) % kEventsPerFrame == 0) world.Engine().RunFrames(1, kBackupFrame);
        }
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_QueueWithBackup)->Unit(benchmark::kMillisecond);

void BM_SerialiseOnly(benchmark::State& state) {
    std::string bytes;
    for (auto _ : state) {
        for (int index = 0; index < kEvents; ++index) {
            MakeEvent(index).SerializeToString(&bytes);
            benchmark::DoNotOptimize(bytes);
        }
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_SerialiseOnly)->Unit(benchmark::kMillisecond);

}  // namespace

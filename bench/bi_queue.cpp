// Queueing 100,000 analytics events through BIManager with the backup on (after every 1,000 events one
// frame of just over 2 s, so the whole capped queue is backed up 100 times; no network, so nothing is
// uploaded) beside the same with the backup off (short frames), and the main-thread cost of one backup
// frame with a full queue beside serialising that queue alone. Each reports its ratio to its baseline,
// measured in the same iterations.
#include <benchmark/benchmark.h>

#include <chrono>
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
// Short enough that 100 frames never reach the backup interval.
constexpr float kQuietFrame = 0.001f;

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

template <class Work>
double SecondsOf(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// kEvents events with a frame of `frameTime` after every kEventsPerFrame; the backups finished at the end.
void QueueEvents(BenchWorld& world, float frameTime) {
    const engine::Ref<MirelSDK::BIManager> bi = MirelSDK::BIManager::Instance();
    for (int index = 0; index < kEvents; ++index) {
        bi->SendEvent(MakeEvent(index));
        if ((index + 1) % kEventsPerFrame == 0) world.Engine().RunFrames(1, frameTime);
    }
    bi->FlushBackup();
}

// Items are events with the backup on; `ratio` is the rate with backups on to the rate with them off.
void BM_SendEventWithBackupBesideWithout(benchmark::State& state) {
    double withBackup = 0;
    double withoutBackup = 0;
    for (auto _ : state) {
        double seconds = 0;
        {
            BenchWorld world;
            seconds = SecondsOf([&] { QueueEvents(world, kBackupFrame); });
        }
        {
            BenchWorld world;
            withoutBackup += SecondsOf([&] { QueueEvents(world, kQuietFrame); });
        }
        withBackup += seconds;
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    state.counters["without_backup_s"] =
        benchmark::Counter(withoutBackup, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = withBackup > 0 ? withoutBackup / withBackup : 0;
}
BENCHMARK(BM_SendEventWithBackupBesideWithout)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The frame that takes a backup of the full queue, on the main thread, beside serialising the same events
// as one CSendEvents; the worker's write is awaited outside the measured time.
void BM_BackupFrameBesideSerialise(benchmark::State& state) {
    BenchWorld world;
    const engine::Ref<MirelSDK::BIManager> bi = MirelSDK::BIManager::Instance();
    for (int index = 0; index < MirelSDK::BIManager::MAX_QUEUE_SIZE; ++index) bi->SendEvent(MakeEvent(index));
    CSendEvents queue;
    for (const BiEvent& event : bi->EventQueue()) *queue.add_bi_events() = event;
    double frames = 0;
    double serialise = 0;
    std::string bytes;
    for (auto _ : state) {
        bi->SendEvent(MakeEvent(0));
        const double frame = SecondsOf([&] { world.Engine().RunFrames(1, kBackupFrame); });
        bi->FlushBackup();
        serialise += SecondsOf([&] {
            queue.SerializeToString(&bytes);
            benchmark::DoNotOptimize(bytes);
        });
        frames += frame;
        state.SetIterationTime(frame);
    }
    state.counters["serialise_ms"] = benchmark::Counter(serialise * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = serialise > 0 ? frames / serialise : 0;
}
BENCHMARK(BM_BackupFrameBesideSerialise)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

/*
 * Checks the debounce service, which keeps one pending action per key and runs it on the main
 * thread in a periodic pass once its delay has gone by. Two clocks matter: delays are measured on
 * the monotonic clock the fixture fakes, while passes are paced by game time from the engine's
 * steps. The tests cover bursts, worker threads, throwing and self-renewing actions, zero delays
 * and stopped game time. A last test uses the shared service with its real clock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/timing/DelayActionManager.h"
#include "platform/engine/Engine.h"

using MirelSDK::DelayActionManager;

namespace {

// 30 ms frames on a fake monotonic clock. Four frames gather 0.12 s of game time and the fifth runs
// the pass, so passes come every 150 ms.
class DebounceTest : public ::testing::Test {
protected:
    static constexpr int kFrameMs = 30;
    static constexpr int64_t kPassPeriodMs = 5 * kFrameMs;

    // The clock moves before the step, so a pass inside the step already sees the new time.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            now += kFrameMs;
            engine.Step(kFrameMs / 1000.0f);
        }
    }

    // The order of the members matters: the service reads the clock through this object, so the
    // clock is built before it and destroyed after it. The clock is atomic because worker threads
    // call the service as well.
    engine::Engine engine;
    engine::Log::Capture log;
    std::atomic<int64_t> now{5'000'000};
    DelayActionManager service{[this] { return now.load(); }};
};

TEST_F(DebounceTest, BurstRunsOnlyTheLastActionAtTheFirstPassAfterItsDelay) {
    std::vector<std::pair<int, int64_t>> runs;  // call number, clock at the run
    int64_t lastCall = 0;
    // The calls come 300 ms apart, well inside the 2000 ms delay, so each replaces the one before
    // and starts the wait anew. Only call 4 is left to run.
    for (int call = 0; call < 5; ++call) {
        if (call > 0) {
            Frames(10);  // 300 ms
        }
        lastCall = now;
        service.DebounceInMainThread("unit", 2000, [&, call] { runs.emplace_back(call, now.load()); });
    }
    Frames(100);

    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].first, 4);
    EXPECT_GE(runs[0].second, lastCall + 2000);
    // An action that falls due just after a pass waits for the next one, so it may be late by less
    // than one period of 150 ms.
    EXPECT_LT(runs[0].second, lastCall + 2000 + kPassPeriodMs);
}

TEST_F(DebounceTest, CallsFromWorkerThreadsRunOnceEachOnTheMainThread) {
    constexpr int kWorkers = 4;
    constexpr int kCallsPerWorker = 200;
    std::map<std::string, std::vector<std::pair<int, std::thread::id>>> runs;  // filled on the main thread
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&, w] {
            // Each worker has its own key, so its 200 calls must shrink to one run, that of call
            // 199. The actions write to the map without a lock because they run on the main thread
            // only.
            const std::string key = "unit" + std::to_string(w);
            for (int call = 0; call < kCallsPerWorker; ++call) {
                service.DebounceInMainThread(key, 100, [&runs, key, call] {
                    runs[key].emplace_back(call, std::this_thread::get_id());
                });
            }
            ++finished;
        });
    }
    // Passes walk the records while the workers write them; the clock stands still, so nothing is due.
    for (int frame = 0; frame < 100000 && finished < kWorkers; ++frame) {
        engine.Step(kFrameMs / 1000.0f);
    }
    // After the joins every call has been recorded, and the clock has not moved yet, so the map
    // must still be empty. The 20 frames that follow make 600 ms, enough for the 100 ms delay and
    // a pass.
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_TRUE(runs.empty());
    Frames(20);

    ASSERT_EQ(runs.size(), static_cast<size_t>(kWorkers));
    for (const auto& [key, keyRuns] : runs) {
        ASSERT_EQ(keyRuns.size(), 1u) << key;
        EXPECT_EQ(keyRuns[0].first, kCallsPerWorker - 1) << key;
        EXPECT_EQ(keyRuns[0].second, std::this_thread::get_id()) << key;
    }
}

TEST_F(DebounceTest, ThrowingActionIsLoggedAndDoesNotRepeatThePass) {
    int throwerRuns = 0;
    int otherRuns = 0;
    service.DebounceInMainThread("broken", 100, [&] {
        ++throwerRuns;
        throw std::runtime_error("boom");
    });
    service.DebounceInMainThread("fine", 100, [&] { ++otherRuns; });
    // 30 frames are 900 ms, or about six passes. A count of 1 therefore shows that the failed
    // action was dropped and not tried again.
    Frames(30);

    EXPECT_EQ(throwerRuns, 1);
    EXPECT_EQ(otherRuns, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"broken\" failed: boom"));
}

TEST_F(DebounceTest, ActionThatDebouncesItsOwnKeyRunsAgainLater) {
    std::vector<int64_t> runs;
    std::function<void()> action = [&] {
        runs.push_back(now);
        // Only the first run asks for another one; otherwise the action would renew itself for as
        // long as frames run. The request is made from inside the pass, so the service must accept
        // new entries while it runs actions.
        if (runs.size() == 1) {
            service.DebounceInMainThread("retry", 500, action);
        }
    };
    service.DebounceInMainThread("retry", 100, action);
    Frames(60);

    ASSERT_EQ(runs.size(), 2u);
    EXPECT_GE(runs[1], runs[0] + 500);
    EXPECT_LT(runs[1], runs[0] + 500 + kPassPeriodMs);
}

TEST_F(DebounceTest, ZeroDelayRunsAtOnceAndLeavesThePendingActionAlone) {
    std::vector<std::string> runs;
    service.DebounceInMainThread("unit", 300, [&] { runs.push_back("pending"); });
    // A delay of 0 runs inside the call itself, without a pass, and does not replace the action
    // waiting under the same key.
    service.DebounceInMainThread("unit", 0, [&] { runs.push_back("now"); });
    service.DebounceInMainThread("", 1, [&] { runs.push_back("empty key"); });
    // A null action is ignored and does not cancel the pending one, which still runs below.
    service.DebounceInMainThread("unit", 1, nullptr);
    EXPECT_EQ(runs, (std::vector<std::string>{"now"}));

    Frames(20);
    EXPECT_EQ(runs, (std::vector<std::string>{"now", "pending"}));
}

TEST_F(DebounceTest, NoPassRunsWhileGameTimeStandsStill) {
    int runs = 0;
    service.DebounceInMainThread("unit", 100, [&] { ++runs; });
    engine::Time::setTimeScale(0);
    // The fake clock moves on by 1500 ms and the action is long due, but no game time gathers and
    // so no pass comes.
    Frames(50);
    EXPECT_EQ(runs, 0);

    engine::Time::setTimeScale(1);
    // Five frames are exactly one pass period: four gather 0.12 s and the fifth runs the pass.
    Frames(5);
    EXPECT_EQ(runs, 1);
}

TEST(DebounceInstanceTest, TheSharedServiceServesEachNewEngine) {
    // The engine is destroyed at the end of each round while the service lives on, so the second
    // round shows that it attaches itself to a new engine.
    for (int round = 0; round < 2; ++round) {
        engine::Engine engine;
        DelayActionManager& service = DelayActionManager::Instance();
        EXPECT_EQ(&service, &DelayActionManager::Instance());
        bool ran = false;
        service.DebounceInMainThread("unit", 1, [&] { ran = true; });
        // The shared service keeps the real monotonic clock: frames run until a millisecond has passed.
        EXPECT_TRUE(engine.RunUntil([&] { return ran; }, 1'000'000)) << "round " << round;
    }
}

}  // namespace

/*
 * Checks that coroutines and delayed tasks follow the engine's frames. RoutineManager starts
 * routines on a host object that outlives scene loads, and TimeSheduler needs that manager to be
 * global to run its tasks. Tests write to a journal and compare it after stepping frames, so both
 * the order and the moment of each step are checked. The last test drives TimerManager with an
 * engine of its own.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/RoutineManager.h"
#include "framework/SceneObjectFactory.h"
#include "framework/timing/TimeSheduler.h"
#include "framework/timing/TimerManager.h"
#include "platform/engine/Engine.h"

using MirelSDK::TimeSheduler;
using Journal = std::vector<std::string>;

namespace {

// Leaves a journal entry at each stage. The ten-second wait keeps the routine alive for the length
// of these tests, so "end" is never expected.
engine::Routine Steps(Journal* journal) {
    journal->push_back("start");
    co_await engine::NextFrame{};
    journal->push_back("second frame");
    co_await engine::Seconds{10};
    journal->push_back("end");
}

class RoutineManagerTest : public ::testing::Test {
protected:
    RoutineManagerTest() {
        engine::SceneManager::RegisterScene("Other", [] {});
        manager.Init();
        manager.ToGlobal();
    }

    void Frames(int count) { engine.RunFrames(count, 1 / 30.0f); }

    // Declared first, so the engine exists before the log capture and the manager and is destroyed
    // after them.
    engine::Engine engine;
    engine::Log::Capture log;
    RoutineManager manager;
    Journal journal;
};

TEST_F(RoutineManagerTest, RoutinesRunOnAKeptHostUntilRelease) {
    const engine::Ref<RoutineRunner> runner = engine::FindFirstActive<RoutineRunner>();
    ASSERT_TRUE(runner);
    const engine::Ref<engine::SceneObject> host = runner->GetSceneObject();
    EXPECT_EQ(host->Name(), "RoutineManager");
    EXPECT_TRUE(host->KeptAcrossLoads());
    EXPECT_EQ(host->GetTransform()->Parent(), SceneObjectFactory::GetDefaultRoot());

    const engine::RoutineHandle handle = manager.StartRoutine(Steps(&journal));
    EXPECT_EQ(journal, (Journal{"start"}));  // up to the first wait, inside the call
    // The routine is waiting for its next frame when the scene changes; it goes on only because
    // its host is kept across loads.
    engine::SceneManager::LoadScene("Other");
    Frames(2);
    EXPECT_EQ(journal, (Journal{"start", "second frame"}));
    EXPECT_TRUE(handle.Running());

    manager.Release();
    Frames(1);
    EXPECT_FALSE(handle.Running());
    EXPECT_FALSE(host);
    // After Release the returned handle is empty and the journal gains no second "start": creating
    // the coroutine runs none of its body, and the manager refuses to start it.
    EXPECT_FALSE(manager.StartRoutine(Steps(&journal)));
    EXPECT_EQ(journal, (Journal{"start", "second frame"}));
}

TEST_F(RoutineManagerTest, EmptyRoutinesAndHandlesAreIgnored) {
    EXPECT_FALSE(manager.StartRoutine(engine::Routine{}));
    manager.StopRoutine({});

    const engine::RoutineHandle stopped = manager.StartRoutine(Steps(&journal));
    const engine::RoutineHandle kept = manager.StartRoutine(Steps(&journal));
    manager.StopRoutine(stopped);
    Frames(1);
    EXPECT_FALSE(stopped.Running());
    EXPECT_TRUE(kept.Running());
    // Two starts but a single "second frame": stopping one routine leaves the other running.
    EXPECT_EQ(journal, (Journal{"start", "start", "second frame"}));

    manager.StopAllRoutines();
    EXPECT_FALSE(kept.Running());
}

TEST_F(RoutineManagerTest, ScheduledTaskRunsAfterItsDelayInGameTimeAndNeverInsideTheCall) {
    TimeSheduler::Schedule(0, [&] { journal.push_back("zero"); });
    TimeSheduler::Schedule(0.5f, [&] { journal.push_back("half"); });
    EXPECT_TRUE(journal.empty());
    Frames(1);
    EXPECT_EQ(journal, (Journal{"zero"}));

    engine::Time::setTimeScale(0);
    // Sixty frames are 2 s of unscaled time, four times the delay, yet the task must not run while
    // the time scale is 0.
    Frames(60);
    EXPECT_EQ(journal, (Journal{"zero"}));
    engine::Time::setTimeScale(1);
    Frames(16);  // 0.5 s of game time after the 1/30 s of the first frame
    EXPECT_EQ(journal, (Journal{"zero", "half"}));
}

// With the manager gone the task is dropped without an exception, rather than being run at once or
// kept for later.
TEST_F(RoutineManagerTest, TaskScheduledAfterReleaseNeverRuns) {
    manager.Release();
    TimeSheduler::Schedule(0, [&] { journal.push_back("task"); });
    Frames(3);
    EXPECT_TRUE(journal.empty());
}

// Each delegate gets 0.2 s times the scale of 0.5, printed as 0.100000. In the first step the
// second delegate throws, so "third" is missing from that step; the second step reaches it again,
// because a failing delegate does not end later walks.
TEST(TimerManagerTest, TicksGetTheScaledFrameTimeInOrderAndAThrowEndsOnlyThatFramesWalk) {
    engine::Engine engine;
    engine::Log::Capture log;
    Journal journal;
    bool throwOnce = true;
    auto timers = MirelSDK::Manager<MirelSDK::TimerManager>::Instance();
    timers->AddDelegate([&](float dt) { journal.push_back("first " + std::to_string(dt)); });
    timers->AddDelegate([&](float) {
        // Exchange clears the flag before the throw, so only the first call fails.
        if (std::exchange(throwOnce, false)) {
            throw std::runtime_error("tick broke");
        }
    });
    timers->AddDelegate([&](float dt) { journal.push_back("third " + std::to_string(dt)); });
    timers->AddDelegate(nullptr);

    engine::Time::setTimeScale(0.5f);
    engine.Step(0.2f);
    engine.Step(0.2f);
    EXPECT_EQ(journal, (Journal{"first 0.100000", "first 0.100000", "third 0.100000"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "tick broke"));
}

}  // namespace

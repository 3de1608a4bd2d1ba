/*
 * Tests the time sources of the engine and the frame loop that drives them. The fixture supplies a
 * fixed clock and a Frames helper that steps the engine by a given length, which makes results
 * exact. From there the tests follow scaled and unscaled time, the fixed steps that run ahead of a
 * frame update, and the pollers and tickers around it. The last ones let RunUntil and Run drive
 * the loop themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/EngineFixture.h"

namespace {

using namespace std::chrono_literals;
using TimePoint = std::chrono::system_clock::time_point;

// Takes seconds since 1970-01-01 00:00 UTC.
TimePoint Utc(std::int64_t seconds) {
    return TimePoint(std::chrono::seconds(seconds));
}

class ClockTimeTest : public EngineFixture {};

TEST_F(ClockTimeTest, FixedClockAndZoneOffsets) {
    EXPECT_EQ(engine::Clock::UtcNow(), FixedNow());
    // The fixture's zone is eight hours ahead of UTC.
    EXPECT_EQ(engine::Clock::LocalNow() - FixedNow(), 8h);
    engine::Clock::Advance(90s);
    EXPECT_EQ(engine::Clock::UtcNow(), FixedNow() + 90s);

    engine::Clock::SetTimeZone("Europe/Berlin");
    struct Case {
        std::int64_t utc;
        std::chrono::seconds offset;
    };
    // 2024-01-15 12:00, 2024-07-15 12:00, and either side of 2024-03-31 01:00 UTC (summer time starts).
    for (const Case& test :
         {Case{1705320000, 1h}, Case{1721044800, 2h}, Case{1711846799, 1h}, Case{1711846800, 2h}}) {
        // One second separates the last two cases: 00:59:59 UTC is 01:59:59 in Berlin, and
        // 01:00:00 UTC is already 03:00:00. The way back has to choose the same offset, or the
        // round trip would be an hour off.
        EXPECT_EQ(engine::Clock::ZoneOffsetAt(Utc(test.utc)), test.offset) << test.utc;
        EXPECT_EQ(engine::Clock::LocalToUtc(engine::Clock::ToLocal(Utc(test.utc))), Utc(test.utc))
            << test.utc;
    }
    // 12:00 UTC plus the two hours of summer time.
    EXPECT_EQ(engine::Clock::LocalCalendar(Utc(1721044800)).tm_hour, 14);
}

TEST_F(ClockTimeTest, FrameTimeFollowsStepsAndTheTimeScale) {
    Frames(2, 0.5f);
    // Two frames of 0.5 s have brought both times to 1.0. With scale 0 the third frame is still
    // counted and adds its 0.5 s to unscaled time only, hence 1.0 against 1.5.
    engine::Time::setTimeScale(0);
    Frames(1, 0.5f);
    EXPECT_EQ(engine::Time::frameCount(), 3);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0);
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 0.5f);
    EXPECT_DOUBLE_EQ(engine::Time::time(), 1.0);
    EXPECT_DOUBLE_EQ(engine::Time::unscaledTime(), 1.5);

    // The static Time functions read from the engine constructed last, so the count is back at 0
    // and the scale at 1 although the fixture's engine still exists.
    engine::Engine fresh;
    EXPECT_EQ(engine::Time::frameCount(), 0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

// Notes "fixed" per fixed step and "frame" per frame update.
class FixedStepJournal : public engine::Component {
public:
    std::vector<std::string> notes;
    // Keeps the length handed to the hook, to show that it is the step and not the frame time.
    std::vector<float> fixedTimes;

protected:
    void OnFixedFrame(float fixedDt) override {
        notes.push_back("fixed");
        fixedTimes.push_back(fixedDt);
    }
    void OnFrame(float) override { notes.push_back("frame"); }
};

TEST_F(ClockTimeTest, FixedStepsRunPerWholeStepOfScaledTimeBeforeTheFrameUpdate) {
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    const auto journal = engine::SceneObject::Create("A")->AddComponent<FixedStepJournal>();
    Frames(1, 0.02f);  // its start, one whole step, nothing carried
    journal->notes.clear();

    Frames(1, 0.05f);  // 2 steps, 0.01 s carried
    EXPECT_EQ(journal->notes, (std::vector<std::string>{"fixed", "fixed", "frame"}));
    journal->notes.clear();
    Frames(1, 0.01f);  // the carried 0.01 s completes a step
    // 0.005 s is less than a step, so this frame adds only its "frame" note.
    Frames(1, 0.005f);
    EXPECT_EQ(journal->notes, (std::vector<std::string>{"fixed", "frame", "frame"}));

    journal->notes.clear();
    engine::Time::setTimeScale(0);
    // Scaled time stands still, so no fixed step falls due however long the frames are, yet the
    // frame update keeps running.
    Frames(3, 0.5f);
    EXPECT_EQ(journal->notes, (std::vector<std::string>{"frame", "frame", "frame"}));

    engine::Time::setTimeScale(1);
    engine::Time::setFixedDeltaTime(0.1f);
    journal->notes.clear();
    journal->fixedTimes.clear();
    Frames(10, 0.01f);  // ten frames that add up to one step in float
    // Summing 0.01f ten times is subject to rounding, which must neither lose the step nor produce
    // a second one. The hook gets 0.1f, the new step length, though the frames last 0.01 s.
    EXPECT_EQ(std::count(journal->notes.begin(), journal->notes.end(), "fixed"), 1);
    EXPECT_EQ(journal->fixedTimes, (std::vector<float>{0.1f}));
}

// Four workers log 50 lines each while the main thread steps frames, so the log must hold 200
// lines and none may be lost.
TEST_F(ClockTimeTest, LogAndTimeMayBeUsedFromOtherThreads) {
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 4; ++worker) {
        workers.emplace_back([] {
            for (int line = 0; line < 50; ++line) {
                engine::Log::Info("worker line " + std::to_string(engine::Time::frameCount()));
            }
        });
    }
    Frames(20);
    // Joining comes before the count, as lines could still be on their way, and a std::thread
    // destroyed while joinable ends the program.
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Info), 200);
}

TEST_F(ClockTimeTest, PollersRunFirstAndRunUntilStopsWhenThePredicateHolds) {
    std::vector<std::string> order;
    struct Updater : engine::Component {
        // A local class can't capture variables of the test, so it gets a pointer to the list.
        std::vector<std::string>* order = nullptr;
        void OnFrame(float) override { order->push_back("frame"); }
    };
    engine::SceneObject::Create("U")->AddComponent<Updater>()->order = &order;
    auto poller = TheEngine().AddPoller([&] {
        order.push_back("poll");
        // The throw costs one logged error per frame, but the update and the ticker still follow,
        // and the poller stays registered.
        throw std::runtime_error("poller failed");
    });
    TheEngine().AddFrameTicker([&](float) { order.push_back("tick"); });
    int waits = 0;
    TheEngine().SetIdleWaiter([&](double maxSeconds) {
        EXPECT_FLOAT_EQ(static_cast<float>(maxSeconds), kFrameTime);
        ++waits;
    });

    // The waiter runs between frames and not after the one that fulfils the predicate, so two
    // frames need one wait.
    EXPECT_TRUE(TheEngine().RunUntil([] { return engine::Time::frameCount() == 2; }, 10));
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"poll", "frame", "tick", "poll", "frame", "tick"}));
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 2);

    TheEngine().RemovePoller(poller);
    // The second argument limits the frames: the predicate never holds, three more frames run, and
    // the count goes from 2 to 5.
    EXPECT_FALSE(TheEngine().RunUntil([] { return false; }, 3));
    EXPECT_EQ(engine::Time::frameCount(), 5);
}

// Five frames run in all. The first poller ends itself by returning true on its third call, the
// second ends by throwing on its first, and the third would go on but is removed by its token
// after two.
TEST_F(ClockTimeTest, PollerUntilRemovesItselfWhenItsStepEndsOrThrows) {
    int untilThird = 0;
    int throwing = 0;
    int stopped = 0;
    TheEngine().AddPollerUntil([&] { return ++untilThird == 3; });
    // The return type is spelled out because a body that only throws would be deduced as void.
    TheEngine().AddPollerUntil([&]() -> bool {
        ++throwing;
        throw std::runtime_error("step failed");
    });
    const auto token = TheEngine().AddPollerUntil([&] {
        ++stopped;
        return false;
    });

    Frames(2);
    TheEngine().RemovePoller(token);
    Frames(3);

    EXPECT_EQ(untilThird, 3);
    EXPECT_EQ(throwing, 1);
    EXPECT_EQ(stopped, 2);
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 1);
}

TEST_F(ClockTimeTest, RunStepsUntilTheApplicationQuits) {
    engine::Time::setTargetFrameRate(1000);
    TheEngine().AddPoller([] {
        if (engine::Time::frameCount() == 3) engine::Application::Quit();
    });

    TheEngine().Run();

    EXPECT_EQ(engine::Time::frameCount(), 3);
    EXPECT_TRUE(TheEngine().QuitRequested());
    // Run is given no step length, so the test can ask only that some time has passed.
    EXPECT_GT(engine::Time::unscaledTime(), 0);
}

}  // namespace

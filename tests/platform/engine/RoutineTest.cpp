/*
 * Checks when coroutine routines resume, stop and fail. A component starts a routine, which runs
 * at once up to its first wait and is then resumed by later engine frames. The small routines at
 * the top record each step with its frame number in a Trace, or raise a counter, and the tests
 * compare those records with hand-counted frames. The traces and counters are locals passed by
 * pointer, so they must outlive the frames that resume the routines.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using ::testing::ElementsAre;

namespace {

class Host : public engine::Component {};

// Notes the frame it reaches each step in.
struct Trace {
    std::vector<std::string> steps;
    void Note(const std::string& step) {
        steps.push_back(step + "@" + std::to_string(engine::Time::frameCount()));
    }
};

// The function is taken by value so that the coroutine frame owns it. A lambda coroutine reads its
// captures from the closure, which must therefore stay alive while the inner routine is suspended.
engine::Routine WaitOnce(Trace* trace, std::function<engine::Routine(Trace*)> wait) {
    trace->Note("begin");
    co_await wait(trace);
    trace->Note("end");
}

engine::Routine Child(Trace* trace) {
    trace->Note("child");
    co_await engine::NextFrame{};
    trace->Note("child resumed");
}

engine::Routine Parent(Trace* trace) {
    trace->Note("parent");
    co_await Child(trace);
    trace->Note("parent resumed");
    co_await engine::EndOfFrame{};
    trace->Note("parent end");
}

engine::Routine Looping(int* count) {
    for (;;) {
        // Counting comes before the wait, so starting the routine already adds 1 and each later
        // resume adds another.
        ++*count;
        co_await engine::NextFrame{};
    }
}

engine::Routine ThrowsAfterAFrame() {
    co_await engine::NextFrame{};
    throw std::runtime_error("routine failed");
}

engine::Routine CatchesChild(Trace* trace) {
    try {
        // The exception is thrown in a later frame, yet it must surface at this await as if the
        // child were an ordinary call.
        co_await ThrowsAfterAFrame();
    } catch (const std::runtime_error&) {
        trace->Note("caught");
    }
}

class RoutineTest : public EngineFixture {
protected:
    engine::Ref<Host> host = engine::SceneObject::Create("Host")->AddComponent<Host>();
};

TEST_F(RoutineTest, EachWaitResumesOnItsFrame) {
    struct Case {
        const char* name;
        std::function<engine::Routine(Trace*)> wait;
        float timeScale;
        int resumeFrame;  // frames are 1/30 s; the routine starts in frame 1
    };
    // Wraps a wait of any type in a routine factory, so waits of different types fit in one table.
    auto awaitOne = [](auto awaitable) {
        return [awaitable](Trace*) -> engine::Routine { co_await awaitable; };
    };
    // At 1/30 s a frame, 0.09 s is 2.7 frames, so the third frame after frame 1 resumes it: frame
    // 4. At half speed it takes 0.18 s, or 5.4 frames, giving frame 7. Waits that are already
    // satisfied still give up one frame.
    const std::vector<Case> cases = {
        {"NextFrame", awaitOne(engine::NextFrame{}), 1, 2},
        {"Seconds zero", awaitOne(engine::Seconds{0}), 1, 2},
        {"Seconds", awaitOne(engine::Seconds{0.09f}), 1, 4},
        {"Seconds at half speed", awaitOne(engine::Seconds{0.09f}), 0.5f, 7},
        {"SecondsRealtime ignores the time scale", awaitOne(engine::SecondsRealtime{0.09f}), 0, 4},
        {"EndOfFrame", awaitOne(engine::EndOfFrame{}), 1, 2},
        {"Until", awaitOne(engine::Until{[] { return engine::Time::frameCount() >= 3; }}), 1, 3},
        {"Until already true", awaitOne(engine::Until{[] { return true; }}), 1, 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new engine per case restarts the frame count, so each routine begins in frame 1
        // whatever ran before.
        engine::Engine freshEngine;
        auto freshHost = engine::SceneObject::Create("Host")->AddComponent<Host>();
        engine::Time::setTimeScale(test.timeScale);
        Trace trace;
        struct Starter : engine::Component {
            std::function<void()> start;
            void OnFrame(float) override {
                // The callback is cleared before it is called, so the routine starts in the first
                // frame and not again in the other nine.
                if (start) std::exchange(start, nullptr)();
            }
        };
        auto starter = freshHost->GetSceneObject()->AddComponent<Starter>();
        starter->start = [&] { freshHost->StartRoutine(WaitOnce(&trace, test.wait)); };
        freshEngine.RunFrames(10, kFrameTime);
        EXPECT_THAT(trace.steps, ElementsAre("begin@1", "end@" + std::to_string(test.resumeFrame)));
    }
}

TEST_F(RoutineTest, RunsSynchronouslyToItsFirstWaitAndNestsRoutines) {
    Trace trace;
    auto handle = host->StartRoutine(Parent(&trace));
    // No frame has run yet, so both steps carry frame 0: starting the parent also runs the child
    // up to its first wait.
    EXPECT_THAT(trace.steps, ElementsAre("parent@0", "child@0"));
    EXPECT_TRUE(handle.Running());

    Frames(1);
    // The parent continues in the same frame in which its child finishes; nesting costs no extra
    // frame.
    EXPECT_THAT(trace.steps, ElementsAre("parent@0", "child@0", "child resumed@1", "parent resumed@1"));
    Frames(1);
    EXPECT_THAT(trace.steps.back(), "parent end@2");
    EXPECT_FALSE(handle.Running());
}

TEST_F(RoutineTest, StopsByHandleWithItsHostAndOnDeactivation) {
    int byHandle = 0;
    int byStopAll = 0;
    int byDeath = 0;
    auto handle = host->StartRoutine(Looping(&byHandle));
    host->StartRoutine(Looping(&byStopAll));
    auto other = engine::SceneObject::Create("Other")->AddComponent<Host>();
    other->StartRoutine(Looping(&byDeath));
    Frames(2);

    host->StopRoutine(handle);
    Frames(1);
    host->StopAllRoutines();
    engine::Destroy(other);
    Frames(3);
    // Each count is one for the start plus one per frame run: 1 + 2 by handle, 1 + 3 by stopping
    // all, and 1 + 3 + 1 for the destroyed host.
    EXPECT_EQ(byHandle, 3);
    EXPECT_EQ(byStopAll, 4);
    EXPECT_EQ(byDeath, 5) << "runs in the frame its host is destroyed in, then never again";

    int byDeactivation = 0;
    host->StartRoutine(Looping(&byDeactivation));
    // Deactivation ends the routine for good. Switching the object back on does not resume it, so
    // the count stays at the 1 from the start.
    host->GetSceneObject()->SetActive(false);
    host->GetSceneObject()->SetActive(true);
    Frames(2);
    EXPECT_EQ(byDeactivation, 1);

    host->GetSceneObject()->SetActive(false);
    // An inactive host refuses the routine, returns an empty handle and logs an error.
    EXPECT_FALSE(host->StartRoutine(Looping(&byDeactivation)));
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "is inactive"));
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineAndReachesAnAwaitingParent) {
    auto failing = host->StartRoutine(ThrowsAfterAFrame());
    Trace trace;
    host->StartRoutine(CatchesChild(&trace));
    Frames(2);

    EXPECT_FALSE(failing.Running());
    EXPECT_THAT(trace.steps, ElementsAre("caught@1"));
    // Both routines threw, but the one caught by its parent is not logged, which leaves a single
    // error.
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(CapturedLog().Contains("Exception in a routine of 'Host': routine failed"));
}

}  // namespace

/*
 * Checks the frame rate that ProfilerSystem works out from the frame times passed to Update:
 * frames are counted over a window of time, and the reading changes when the window closes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/ProfilerSystem.h"

namespace {

float FpsAfter(ProfilerSystem& profiler, const std::vector<float>& frameTimes) {
    for (float frameTime : frameTimes) {
        profiler.Update(frameTime);
    }
    return profiler.FPS();
}

TEST(ProfilerSystemTest, MeasuresFramesPerWindow) {
    struct Case {
        const char* name;
        std::vector<float> frameTimes;
        float fps;
    };
    // Exactly 1 s does not close a window: four frames of 0.25 s still read 0, while a fifth makes
    // 5 / 1.25 = 4.
    const std::vector<Case> cases{
        {"no window closed yet", {0.25f, 0.25f, 0.25f, 0.25f}, 0.0f},
        {"five frames over 1.25 s", {0.25f, 0.25f, 0.25f, 0.25f, 0.25f}, 4.0f},
        {"one frame longer than two windows", {2.5f}, 0.0f},
        // 2.5 s leaves 0.5 s in the window; 0.6 s more closes it with one frame in 1.1 s.
        {"remainder carried into the next window", {2.5f, 0.6f}, 1.0f / 1.1f},
        {"a frame of a billion seconds", {1.0e9f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfilerSystem profiler;
        EXPECT_NEAR(FpsAfter(profiler, c.frameTimes), c.fps, 1e-4f);
    }
}

TEST(ProfilerSystemTest, DisabledKeepsItsLastReading) {
    ProfilerSystem profiler;
    // Two frames in 1.25 s close a window with a reading of 1.6.
    FpsAfter(profiler, {0.5f, 0.75f});
    ASSERT_FLOAT_EQ(profiler.FPS(), 2.0f / 1.25f);

    profiler.Enable = false;
    // Each 3 s frame would close a window if enabled; the old 1.6 stays instead.
    EXPECT_FLOAT_EQ(FpsAfter(profiler, {3.0f, 3.0f}), 2.0f / 1.25f);
}

}  // namespace

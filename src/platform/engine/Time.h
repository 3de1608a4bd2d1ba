#pragma once

namespace engine {

// Frame time of the current engine, advanced by Engine::Step. The getters may be called from any
// thread; a new Engine starts them again at zero. The time scale multiplies deltaTime and time
// (0 freezes them); the unscaled values follow the frame times given to Step. realtimeSinceStartup is
// the real (steady) clock since the engine was created.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static float timeScale();
    static void setTimeScale(float scale);
    // Frames begun so far (1 during the first frame).
    static int frameCount();
    // -1 (the default) lets Engine::Run use 30 frames per second.
    static int targetFrameRate();
    static void setTargetFrameRate(int framesPerSecond);
    // The fixed step of the fixed-rate update (0.02 s by default); a step below 0.0001 s is taken as that.
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);

private:
    friend class Engine;
    static void Reset();
    static void BeginFrame(float dt);
    // Whole fixed steps in the scaled time accumulated so far; the remainder carries to the next frame.
    static int TakeFixedSteps();
};

}  // namespace engine

/*
 * Keeps one process-wide set of frame clocks. Each frame, BeginFrame advances the scaled and
 * unscaled times and adds the scaled part to a fixed-step backlog, which TakeFixedSteps then turns
 * into whole steps. The time scale and fixed step are read at those moments, so changing them
 * affects later calls and not values already computed.
 */
#include "platform/engine/Time.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace engine {
namespace {

constexpr float kDefaultFixedDeltaTime = 0.02f;
constexpr float kMinFixedDeltaTime = 0.0001f;

// Atomics let any thread read a value. The running sums are a separate load and store, so only one
// thread at a time may advance or reset them.
struct FrameTime {
    std::atomic<float> deltaTime{0};
    std::atomic<float> unscaledDeltaTime{0};
    std::atomic<double> time{0};
    std::atomic<double> unscaledTime{0};
    std::atomic<float> timeScale{1};
    std::atomic<int> frameCount{0};
    std::atomic<int> targetFrameRate{-1};
    std::atomic<float> fixedDeltaTime{kDefaultFixedDeltaTime};
    std::atomic<double> fixedPending{0};
    std::atomic<std::chrono::steady_clock::rep> startTicks{
        std::chrono::steady_clock::now().time_since_epoch().count()};
};

// Built on first use, which also sets the first start time; Reset replaces it.
FrameTime& State() {
    static FrameTime state;
    return state;
}

}  // namespace

float Time::deltaTime() {
    return State().deltaTime.load();
}
float Time::unscaledDeltaTime() {
    return State().unscaledDeltaTime.load();
}
double Time::time() {
    return State().time.load();
}
double Time::unscaledTime() {
    return State().unscaledTime.load();
}
float Time::timeScale() {
    return State().timeScale.load();
}
int Time::frameCount() {
    return State().frameCount.load();
}
int Time::targetFrameRate() {
    return State().targetFrameRate.load();
}
void Time::setTargetFrameRate(int framesPerSecond) {
    State().targetFrameRate.store(framesPerSecond);
}
float Time::fixedDeltaTime() {
    return State().fixedDeltaTime.load();
}
void Time::setFixedDeltaTime(float seconds) {
    // The floor keeps the divisor in TakeFixedSteps above zero: a request for 0 is stored as
    // 0.0001.
    State().fixedDeltaTime.store(seconds < kMinFixedDeltaTime ? kMinFixedDeltaTime : seconds);
}

double Time::realtimeSinceStartup() {
    const auto start = std::chrono::steady_clock::duration(State().startTicks.load());
    const auto elapsed = std::chrono::steady_clock::now().time_since_epoch() - start;
    return std::chrono::duration<double>(elapsed).count();
}

void Time::setTimeScale(float scale) {
    // A negative scale becomes 0, so scaling can stop time but not reverse it.
    State().timeScale.store(scale < 0 ? 0 : scale);
}

void Time::Reset() {
    FrameTime& state = State();
    state.deltaTime = 0;
    state.unscaledDeltaTime = 0;
    state.time = 0;
    state.unscaledTime = 0;
    state.timeScale = 1;
    state.frameCount = 0;
    state.targetFrameRate = -1;
    state.fixedDeltaTime = kDefaultFixedDeltaTime;
    state.fixedPending = 0;
    state.startTicks = std::chrono::steady_clock::now().time_since_epoch().count();
}

void Time::BeginFrame(float dt) {
    FrameTime& state = State();
    // With dt 0.1 and scale 0.5, time and the backlog grow by 0.05 while unscaled time grows by
    // 0.1.
    const float scaled = dt * state.timeScale.load();
    state.unscaledDeltaTime = dt;
    state.deltaTime = scaled;
    state.unscaledTime = state.unscaledTime.load() + dt;
    state.time = state.time.load() + scaled;
    state.frameCount.fetch_add(1);
    state.fixedPending = state.fixedPending.load() + scaled;
}

int Time::TakeFixedSteps() {
    FrameTime& state = State();
    const double step = state.fixedDeltaTime.load();
    // A little slack so that frame times summing to a whole step in float count as that step.
    const double pending = state.fixedPending.load();
    // A backlog of 0.05 at a step of 0.02 gives 2 steps and leaves 0.01 for later frames.
    const int steps = static_cast<int>((pending + step * 1e-4) / step);
    // The slack can count a step that is a hair short, as with 0.0199999 at 0.02; max stops the
    // backlog from going negative.
    state.fixedPending = steps > 0 ? std::max(0.0, pending - steps * step) : pending;
    return steps;
}

}  // namespace engine

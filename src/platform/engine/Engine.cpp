/*
 * Drives the frame loop and tracks which engine is current. Step fixes the order of a frame:
 * pollers, starts, fixed steps, frame hooks, routines, late hooks, tickers, cameras, GUI,
 * end-of-frame routines, then destruction and scene loads. RunFrames, RunUntil and Run differ only
 * in how often they call Step and with what dt. Pollers and tickers are token-keyed lists whose
 * callbacks may change the lists while they run.
 */
#include "platform/engine/Engine.h"

#include <chrono>
#include <stdexcept>
#include <string>

#include "platform/engine/ExceptionText.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/SceneRegistry.h"
#include "platform/engine/World.h"
#include "platform/engine/gui/ImmediateGui.h"

namespace engine {
namespace {

std::atomic<Engine*> current{nullptr};

template <class Registrations>
bool IsRegistered(const Registrations& registrations, EventToken token) {
    for (const auto& registration : registrations) {
        if (registration.token == token) return true;
    }
    return false;
}

template <class Registrations, class Call>
void CallRegistered(const Registrations& registrations, const char* what, Call call) {
    // Iterating over a copy lets callbacks add or remove registrations, and keeps a callback alive
    // while it removes itself. Additions wait for the next call; the token check skips entries
    // removed by an earlier callback.
    const auto snapshot = registrations;
    for (const auto& registration : snapshot) {
        if (!IsRegistered(registrations, registration.token)) continue;
        try {
            call(registration.callback);
        } catch (...) {
            Log::Error(std::string("Exception in ") + what + ": " + ExceptionText());
        }
    }
}

}  // namespace

Engine::Engine()
    : world_(std::make_unique<World>()),
      routines_(std::make_unique<RoutineScheduler>()),
      scenes_(std::make_unique<SceneRegistry>()),
      mainThread_(std::this_thread::get_id()) {
    // Engines nest: the one replaced here becomes current again when this one is destroyed.
    previous_ = current.exchange(this);
    Time::Reset();
    Screen::Reset();
    ImmediateGui::Reset();
    Application::SetFocused(true);
}

Engine::~Engine() {
    // Components go while this engine is still current, since their code reaches it through
    // Engine::Current().
    world_->DestroyAll();
    routines_->StopEverything();
    Engine* self = this;
    // Restores the previous engine only if this one is still current; a newer engine stays in
    // place.
    current.compare_exchange_strong(self, previous_);
}

Engine& Engine::Current() {
    Engine* engine = current.load();
    if (engine == nullptr) throw std::logic_error("No engine is running: create an engine::Engine first");
    return *engine;
}

bool Engine::HasCurrent() {
    return current.load() != nullptr;
}

bool Engine::IsMainThread() {
    Engine* engine = current.load();
    return engine != nullptr && engine->mainThread_ == std::this_thread::get_id();
}

void Engine::Step(float dt) {
    Time::BeginFrame(dt);
    CallRegistered(pollers_, "a platform poller", [](const auto& poller) { poller(); });
    world_->RunStarts();
    // The step count is taken once per frame; a short frame may run no fixed step and a long one
    // several.
    for (int steps = Time::TakeFixedSteps(); steps > 0; --steps)
        world_->RunFixedFrame(Time::fixedDeltaTime());
    world_->RunFrame(Time::deltaTime());
    routines_->ResumeFrameWaits();
    world_->RunLateFrame(Time::deltaTime());
    const float scaled = Time::deltaTime();
    CallRegistered(tickers_, "a frame ticker", [scaled](const auto& ticker) { ticker(scaled); });
    Render();
    RunGuiEvents();
    routines_->ResumeEndOfFrameWaits();
    // Destruction and scene loads come last, after the hooks and routines of the frame have run.
    world_->DestroyPending();
    scenes_->RunPendingLoads(*world_);
}

void Engine::RunFrames(int frames, float dt) {
    for (int frame = 0; frame < frames; ++frame) Step(dt);
}

bool Engine::RunUntil(std::function<bool()> predicate, int maxFrames, float dt) {
    // Tested before any frame, so a condition that already holds succeeds even with maxFrames 0.
    if (predicate()) return true;
    for (int frame = 0; frame < maxFrames; ++frame) {
        Step(dt);
        if (predicate()) return true;
        // Waits only between frames: with maxFrames 3 the waiter runs at most twice.
        if (idleWaiter_ && frame + 1 < maxFrames) idleWaiter_(dt);
    }
    return false;
}

void Engine::Run() {
    using Clock = std::chrono::steady_clock;
    // Evaluated anew for each frame, so a changed target rate takes effect while running.
    auto frameTime = [] {
        const int rate = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : kDefaultFrameRate;
        return std::chrono::duration<double>(1.0 / rate);
    };
    // Set one nominal frame back, so the first step gets a usual dt, such as 0.02 s at a rate of
    // 50, instead of zero.
    auto lastFrame = Clock::now() - std::chrono::duration_cast<Clock::duration>(frameTime());
    while (!quitRequested_.load()) {
        const auto frameStart = Clock::now();
        Step(std::chrono::duration<float>(frameStart - lastFrame).count());
        lastFrame = frameStart;
        // The deadline counts from the start of the frame: at a rate of 50, a step of 5 ms leaves
        // 15 ms of sleep, and one longer than 20 ms leaves none.
        std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(frameTime()));
    }
}

void Engine::Quit() {
    quitRequested_.store(true);
}

void Engine::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    world_->ForEachRunning("OnPause", Component::kNoHook,
                           [paused](Component& component) { component.OnPause(paused); });
}

void Engine::SetFocus(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    // Updated before the hooks run, so OnFocus handlers that ask Application see the new state.
    Application::SetFocused(focused);
    world_->ForEachRunning("OnFocus", Component::kNoHook,
                           [focused](Component& component) { component.OnFocus(focused); });
}

EventToken Engine::AddPoller(std::function<void()> poller) {
    pollers_.push_back({EventToken::Next(), std::move(poller)});
    return pollers_.back().token;
}

EventToken Engine::AddPollerUntil(std::function<bool()> step) {
    // The poller needs its own token to remove itself, but the token exists only once AddPoller
    // returns; the shared holder is filled then, before a later Step runs the poller.
    auto token = std::make_shared<EventToken>();
    *token = AddPoller([this, token, step = std::move(step)] {
        try {
            if (!step()) return;
        } catch (...) {
            // A step that throws is dropped as if finished; the rethrow lets CallRegistered log
            // the exception.
            RemovePoller(*token);
            throw;
        }
        RemovePoller(*token);
    });
    return *token;
}

void Engine::RemovePoller(EventToken token) {
    std::erase_if(pollers_, [&](const auto& poller) { return poller.token == token; });
}

EventToken Engine::AddFrameTicker(std::function<void(float dt)> ticker) {
    tickers_.push_back({EventToken::Next(), std::move(ticker)});
    return tickers_.back().token;
}

void Engine::RemoveFrameTicker(EventToken token) {
    std::erase_if(tickers_, [&](const auto& ticker) { return ticker.token == token; });
}

void Engine::SetIdleWaiter(std::function<void(double maxSeconds)> waiter) {
    idleWaiter_ = std::move(waiter);
}

void Engine::RunGuiEvents() {
    // Decided before the Layout pass, which runs every frame; the Input pass follows only when
    // input was already queued.
    const bool withInput = ImmediateGui::HasQueuedInput();
    for (const GuiEventType type : {GuiEventType::Layout, GuiEventType::Input}) {
        if (type == GuiEventType::Input && !withInput) break;
        ImmediateGui::BeginPass(type);
        world_->ForEachRunning(
            "OnGui", Component::kGuiHook, [](Component& component) { component.OnGui(); }, true);
        ImmediateGui::EndPass();
    }
}

void Engine::Render() {
    for (const auto& camera : Camera::AllCameras()) {
        // An earlier camera's hooks may have destroyed this one since the list was made.
        if (Camera* live = camera.Get()) live->Render();
    }
}

}  // namespace engine

#pragma once

// The engine stand-in: including this header gives every engine class.
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Event.h"
#include "platform/engine/EventToken.h"
#include "platform/engine/Graphics.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/LightmapData.h"
#include "platform/engine/LightmapSettings.h"
#include "platform/engine/Log.h"
#include "platform/engine/NullReference.h"
#include "platform/engine/Object.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Ray.h"
#include "platform/engine/RaycastHit.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RefRemap.h"
#include "platform/engine/RenderImageHook.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineHandle.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeName.h"

namespace engine {

class World;
class RoutineScheduler;
class SceneRegistry;

// The running engine: owns every scene object, the routines and the scenes. One current instance per
// process: constructing one makes it current (and resets Time, Screen and the lightmaps); destroying it
// destroys every object (OnDisable/OnDestroy run) and stops every routine. The thread that constructs it
// is the main thread.
//
// One frame (Step):
//   pollers -> pending OnStart -> OnFixedFrame once per whole fixed step of accumulated scaled time ->
//   OnFrame (creation order) -> routines (next frame, seconds, until) ->
//   OnLateFrame -> frame tickers -> render (enabled cameras by depth, then OnPostRender) ->
//   GUI events (OnGui: a layout event, then one queued input event) ->
//   end of frame (end-of-frame waits, deferred destroys, pending scene loads).
// An exception escaping a hook, routine step, poller or ticker is logged as an error and the frame goes on.
class Engine {
public:
    static constexpr float kDefaultFrameTime = 1.0f / 30.0f;
    static constexpr int kDefaultFrameRate = 30;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine; throws std::logic_error when there is none.
    static Engine& Current();
    static bool HasCurrent();
    // True on the thread that created the current engine.
    static bool IsMainThread();

    void Step(float dt);
    void RunFrames(int frames, float dt = kDefaultFrameTime);
    // Steps until `predicate` holds (checked before the first frame and after each), at most `maxFrames`
    // frames; between frames the idle waiter, when set, may block up to `dt` real seconds. Returns
    // whether the predicate held.
    bool RunUntil(std::function<bool()> predicate, int maxFrames, float dt = kDefaultFrameTime);
    // Steps in real time at the target frame rate until Quit.
    void Run();
    // Makes Run return after the current frame; safe from any thread and from a signal handler.
    void Quit();
    bool QuitRequested() const { return quitRequested_.load(); }

    // Raise OnPause / OnFocus on every active and enabled component when the state changes.
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }
    void SetFocus(bool focused);

    // Platform completions, run first in every frame in the order added.
    EventToken AddPoller(std::function<void()> poller);
    // A poller that runs `step` each frame until it returns true (or throws; the exception is logged),
    // then removes itself. The token may be passed to RemovePoller to stop it sooner.
    EventToken AddPollerUntil(std::function<bool()> step);
    void RemovePoller(EventToken token);
    // Called after OnLateFrame with the scaled frame time (the UI tween system).
    EventToken AddFrameTicker(std::function<void(float dt)> ticker);
    void RemoveFrameTicker(EventToken token);
    // Blocks up to maxSeconds waiting for platform work (the HTTP client's sockets); used between
    // frames by RunUntil.
    void SetIdleWaiter(std::function<void(double maxSeconds)> waiter);

    World& Objects() { return *world_; }
    RoutineScheduler& Routines() { return *routines_; }
    SceneRegistry& Scenes() { return *scenes_; }

private:
    template <class Callback>
    struct Registration {
        EventToken token;
        Callback callback;
    };

    void Render();
    void RunGuiEvents();

    std::unique_ptr<World> world_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<SceneRegistry> scenes_;
    std::vector<Registration<std::function<void()>>> pollers_;
    std::vector<Registration<std::function<void(float)>>> tickers_;
    std::function<void(double)> idleWaiter_;
    std::atomic<bool> quitRequested_{false};
    bool paused_ = false;
    bool focused_ = true;
    std::thread::id mainThread_;
    Engine* previous_ = nullptr;
};

}  // namespace engine

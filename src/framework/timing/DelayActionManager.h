#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "framework/timing/TimerManager.h"

namespace MirelSDK {

// The SDK's debounce service. DebounceInMainThread may be called from any thread; the action of a key
// runs once, on the main thread, at the first pass (one each 0.1 s of game time) at or after `timeMs`
// milliseconds since the last call for that key. Due times are kept on a monotonic clock, so changing
// the device clock neither delays nor rushes them.
class DelayActionManager {
public:
    using Action = std::function<void()>;
    // Milliseconds on a monotonic clock.
    using Clock = std::function<int64_t()>;

    // Game time between two passes, in seconds.
    static constexpr float CD = 0.1f;

    // The process-wide service, created on first use (which belongs on the main thread). A new engine
    // (each test makes one) starts a new world: on its main thread the service then drops its records and
    // registers its pass again.
    static DelayActionManager& Instance();

    // Registers the pass with Manager<TimerManager> when constructed on the main thread; otherwise the
    // first main-thread Instance() does. A service made here must outlive the engine's frames.
    explicit DelayActionManager(Clock clock);
    DelayActionManager(const DelayActionManager&) = delete;
    DelayActionManager& operator=(const DelayActionManager&) = delete;

    // Nothing for an empty key or a null action; timeMs < 1 runs the action at once on this thread.
    void DebounceInMainThread(const std::string& key, int timeMs, Action action);
    // The tick: runs the due actions once at least CD seconds of game time have gathered.
    void Update(float delta);

    static int64_t SteadyMilliseconds();

private:
    using SharedAction = std::shared_ptr<const Action>;
    struct DueAction {
        int64_t dueTime = 0;
        SharedAction action;
    };

    void AttachToTicks();
    void RunDueActions();
    bool FindDue(const std::string& key, int64_t now, DueAction& due);
    // Forgets `key` unless a call made since `dueTime` was read has set a new due time.
    void RemoveIfUnchanged(const std::string& key, int64_t dueTime);
    void RunIsolated(const std::string& key, const Action& action);

    static inline std::atomic<DelayActionManager*> instance{nullptr};
    static inline std::mutex syslock;

    // Both records of a key change together under _recordLock, so a pass never sees half a call.
    std::unordered_map<std::string, int64_t> m_MainThreadTimeRecord;
    std::unordered_map<std::string, SharedAction> m_MainThreadActionRecord;
    float current_time = 0;

    std::mutex _recordLock;
    Clock _clock;
    engine::Ref<TimerManager> _ticks;  // main thread only
    bool _attachedBefore = false;
};

}  // namespace MirelSDK

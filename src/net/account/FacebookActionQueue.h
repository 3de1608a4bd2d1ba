#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <shared_mutex>
#include <thread>

namespace MirelSDK {

// Work handed to the main thread from any thread, under a reader-writer lock taken for writing by a
// 200 ms try unless the calling thread already holds it.
class FacebookActionQueue {
public:
    using Action = std::function<void()>;
    static constexpr std::chrono::milliseconds kLockTry{200};

    // False, the action dropped, when the lock could not be taken in time.
    bool Push(Action action);
    // Runs and removes the queued actions until none is left; false, running nothing, when the lock could
    // not be taken in time. An action that throws stops the draining; the lock is released and the
    // exception passes on.
    bool Drain();

private:
    // Holds the write lock for a scope, or nothing when the calling thread already holds it.
    class WriteScope;

    std::shared_timed_mutex actionQueueLock;
    std::atomic<std::thread::id> writer{};
    std::deque<Action> callActionQueue;
};

}  // namespace MirelSDK

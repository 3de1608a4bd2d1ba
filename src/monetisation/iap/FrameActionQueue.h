#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace MirelSDK {

// Actions for the main thread, first in first out, each run in a frame after the one it was queued in.
// Push is safe from any thread and never drops an action; the lock is held only to push or to take one
// action, never while one runs.
class FrameActionQueue {
public:
    using Action = std::function<void()>;

    // A null action is ignored. Queued off the main thread, the action is due at the next drain.
    void Push(Action action);
    // Main thread: runs, in order, every action queued before the current frame. An exception from an
    // action ends the drain and goes on to the caller; the rest stay first in line.
    void Drain();
    std::size_t Count() const;

private:
    struct Queued {
        int frame;
        Action action;
    };

    mutable std::mutex _lock;
    std::deque<Queued> _pending;
};

}  // namespace MirelSDK

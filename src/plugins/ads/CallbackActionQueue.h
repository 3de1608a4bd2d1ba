#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace Mirelkit {

// Actions that must run on the main thread, first in first out. Push is safe from any thread and never
// drops an action; the lock is held only to push or to take the pending actions, never while one runs.
class CallbackActionQueue {
public:
    using Action = std::function<void()>;

    // A null action is ignored.
    void Push(Action action);
    // Main thread: runs the pending actions in order until none is left, so actions pushed meanwhile
    // (by the running ones too) run in the same drain. An exception from an action ends the drain and
    // goes on to the caller; the actions not yet run stay first in line for the next drain.
    void Drain();
    std::size_t Count() const;

private:
    // Puts `rest` back ahead of whatever was pushed since it was taken.
    void Requeue(std::deque<Action>& rest);

    mutable std::mutex _lock;
    std::deque<Action> _pending;
};

}  // namespace Mirelkit

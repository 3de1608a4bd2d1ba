/*
 * Drain takes the whole pending batch under the lock and runs it unlocked, batch after batch until
 * one is empty, so an action may call Push without deadlock.
 */
#include "plugins/ads/CallbackActionQueue.h"

#include <utility>

namespace Mirelkit {

void CallbackActionQueue::Push(Action action) {
    if (!action) return;
    std::lock_guard lock(_lock);
    _pending.push_back(std::move(action));
}

void CallbackActionQueue::Drain() {
    for (;;) {
        std::deque<Action> taken;
        {
            std::lock_guard lock(_lock);
            taken.swap(_pending);
        }
        if (taken.empty()) return;
        while (!taken.empty()) {
            Action action = std::move(taken.front());
            // Taken off before it runs, so an action that throws is not put back to fail again at
            // the next drain.
            taken.pop_front();
            try {
                action();
            } catch (...) {
                Requeue(taken);
                throw;
            }
        }
    }
}

std::size_t CallbackActionQueue::Count() const {
    std::lock_guard lock(_lock);
    return _pending.size();
}

void CallbackActionQueue::Requeue(std::deque<Action>& rest) {
    std::lock_guard lock(_lock);
    // With B and C left over and D pushed meanwhile, the order becomes B, C, D.
    _pending.insert(_pending.begin(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
}

}  // namespace Mirelkit

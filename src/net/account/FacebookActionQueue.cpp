/*
 * A mutex-guarded queue of closures: WriteScope takes the lock or notes that this thread already
 * has it, Push appends under it, and Drain runs the actions in order while holding it. An action
 * may therefore call Push on the same queue, and what it adds runs in the same Drain.
 */
#include "net/account/FacebookActionQueue.h"

#include <utility>

namespace MirelSDK {

class FacebookActionQueue::WriteScope {
public:
    explicit WriteScope(FacebookActionQueue& queue) : _queue(queue) {
        if (_queue.writer.load() == std::this_thread::get_id()) {
            _held = true;
            return;
        }
        if (!_queue.actionQueueLock.try_lock_for(kLockTry)) return;
        _queue.writer.store(std::this_thread::get_id());
        _held = _owner = true;
    }
    ~WriteScope() {
        if (!_owner) return;
        // Cleared before unlocking; afterwards it could wipe the id stored by the next owner.
        _queue.writer.store(std::thread::id{});
        _queue.actionQueueLock.unlock();
    }
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

    bool Held() const { return _held; }

private:
    FacebookActionQueue& _queue;
    bool _held = false;
    bool _owner = false;
};

bool FacebookActionQueue::Push(Action action) {
    const WriteScope scope(*this);
    if (!scope.Held()) return false;
    callActionQueue.push_back(std::move(action));
    return true;
}

bool FacebookActionQueue::Drain() {
    const WriteScope scope(*this);
    if (!scope.Held()) return false;
    while (!callActionQueue.empty()) {
        // Taken out before it runs, so an action that throws is not run again.
        const Action action = std::move(callActionQueue.front());
        callActionQueue.pop_front();
        if (action) action();
    }
    return true;
}

}  // namespace MirelSDK

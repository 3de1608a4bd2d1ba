/*
 * Stamps each action with the frame it was pushed in and runs, one at a time, those of earlier
 * frames.
 */
#include "monetisation/iap/FrameActionQueue.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace MirelSDK {

namespace {

constexpr int kDueAtOnce = -1;

}  // namespace

void FrameActionQueue::Push(Action action) {
    if (!action) return;
    const int frame = engine::Engine::IsMainThread() ? engine::Time::frameCount() : kDueAtOnce;
    std::lock_guard lock(_lock);
    _pending.push_back({frame, std::move(action)});
}

void FrameActionQueue::Drain() {
    const int current = engine::Time::frameCount();
    for (;;) {
        Action action;
        {
            std::lock_guard lock(_lock);
            // With an action of frame 10 in front, the drain stops in frame 10 and goes on in 11,
            // so an action that pushes another from the main thread cannot keep this loop running.
            if (_pending.empty() || _pending.front().frame >= current) return;
            action = std::move(_pending.front().action);
            _pending.pop_front();
        }
        action();
    }
}

std::size_t FrameActionQueue::Count() const {
    std::lock_guard lock(_lock);
    return _pending.size();
}

}  // namespace MirelSDK

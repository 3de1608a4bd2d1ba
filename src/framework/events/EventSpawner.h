#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

#include "framework/Manager.h"
#include "framework/events/ISubject.h"

namespace MirelSDK {

// Delivers queued events on the main thread, once per frame, in the order queued. Any thread may
// queue; the drain holds the lock while it delivers, so the main thread may queue more during it
// (delivered in the same drain) while other threads wait for the next frame's drain.
class EventSpawner : public Manager<EventSpawner> {
public:
    void TriggerInMainThread(std::shared_ptr<ISubject> subject);
    // Delivers `subject` at once on the calling thread.
    void Trigger(const std::shared_ptr<ISubject>& subject);

protected:
    void OnFrame(float dt) override;

private:
    std::deque<std::shared_ptr<ISubject>> eventQueue;
    std::recursive_mutex eventLock;
    std::atomic<std::size_t> _queued{0};  // the queue's length, read without the lock
};
ENGINE_REGISTER_COMPONENT(EventSpawner, "MirelSDK.EventSpawner")

}  // namespace MirelSDK

#include "framework/events/EventSpawner.h"

namespace MirelSDK {

void EventSpawner::TriggerInMainThread(std::shared_ptr<ISubject> subject) {
    std::lock_guard lock(eventLock);
    eventQueue.push_back(std::move(subject));
    _queued.store(eventQueue.size());
}

void EventSpawner::Trigger(const std::shared_ptr<ISubject>& subject) {
    if (subject) {
        subject->Trigger();
    }
}

void EventSpawner::OnFrame(float) {
    if (_queued.load() == 0) {
        return;
    }
    // An exception ends the drain (the engine logs it); the events still queued go next frame.
    std::lock_guard lock(eventLock);
    while (!eventQueue.empty()) {
        std::shared_ptr<ISubject> subject = std::move(eventQueue.front());
        eventQueue.pop_front();
        _queued.store(eventQueue.size());
        Trigger(subject);
    }
}

}  // namespace MirelSDK

#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "framework/events/EventSpawner.h"
#include "framework/events/IEventHandler.h"
#include "framework/events/ISubject.h"
#include "platform/engine/ExceptionText.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeName.h"

namespace MirelSDK {

// Base of every SDK event class T (class T : public Subject<T>): the event's data lives in T, its
// subscribers here. The bus keeps one template object per type for the subscribers and hands out a
// copy of it for each publication, so a delivery walks the subscribers as they were when the event
// was obtained. Handlers are compared by identity. A handler that is an engine object is held through a
// Ref as well, so once it is destroyed it is skipped, also by a delivery under way. No locks: main
// thread, except that Trigger runs on the calling thread.
template <class T>
class Subject : public ISubject {
public:
    using HandlerPtr = std::shared_ptr<IEventHandler<T>>;

    // Appends `handler` unless it is listed already. A null handler is refused (false).
    bool Subscribe(HandlerPtr handler) {
        if (!handler) {
            return false;
        }
        if (Find(handler.get()) == handlers.end()) {
            std::optional<engine::Ref<engine::Object>> object = EngineObjectOf(handler.get());
            handlers.push_back({std::move(handler), std::move(object)});
        }
        return true;
    }

    // Removes `handler` when listed.
    bool Unsubscribe(const IEventHandler<T>* handler) {
        const auto found = Find(handler);
        if (found != handlers.end()) {
            handlers.erase(found);
        }
        return true;
    }

    // Delivers this event to each handler in order, on the calling thread. A handler that throws is
    // logged and the rest still get the event.
    void Trigger() override {
        for (std::size_t i = 0; i < handlers.size(); ++i) {
            const Listed listed = handlers[i];
            if (listed.object && !*listed.object) {
                continue;  // an engine object destroyed since it subscribed
            }
            try {
                listed.handler->OnNotify(self());
            } catch (...) {
                LogHandlerFailure(engine::TypeName<T>(), engine::ExceptionText());
            }
        }
    }

    // Queues a copy of this event (data and subscribers) for delivery on the main thread. The first
    // call creates the queue's host object, so it belongs on the main thread.
    virtual void TriggerInMainThread() {
        Manager<EventSpawner>::Instance()->TriggerInMainThread(std::make_shared<T>(self()));
    }

    void Notify(IEventHandler<T>* handler) {
        if (handler != nullptr) {
            handler->OnNotify(self());
        }
    }

    // A new T with the same subscribers in the same order and default data.
    std::shared_ptr<T> Clone() const {
        auto copy = std::make_shared<T>();
        copy->handlers = handlers;
        return copy;
    }

private:
    // A subscriber, and the engine object it is, if it is one.
    struct Listed {
        HandlerPtr handler;
        std::optional<engine::Ref<engine::Object>> object;
    };

    static std::optional<engine::Ref<engine::Object>> EngineObjectOf(IEventHandler<T>* handler) {
        auto* object = dynamic_cast<engine::Object*>(handler);
        std::shared_ptr<engine::Object> owned = object == nullptr ? nullptr : object->weak_from_this().lock();
        if (!owned) {
            return std::nullopt;
        }
        return engine::Ref<engine::Object>(owned);
    }

    typename std::vector<Listed>::iterator Find(const IEventHandler<T>* handler) {
        return std::find_if(handlers.begin(), handlers.end(),
                            [handler](const Listed& listed) { return listed.handler.get() == handler; });
    }

    // This object as the event class it is; a copy of an event carries its data and its subscribers.
    const T& self() const { return static_cast<const T&>(*this); }

    std::vector<Listed> handlers;
};

}  // namespace MirelSDK

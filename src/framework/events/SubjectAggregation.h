#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "framework/events/EventFunctor.h"
#include "framework/events/Subject.h"

namespace MirelSDK {

template <class T>
concept SDKEvent = std::derived_from<T, Subject<T>> && std::default_initializable<T>;

// A bus: one template subject per event type, holding that type's subscribers, created at the first
// subscription and kept for the life of the bus. Main thread only.
class SubjectAggregation {
public:
    virtual ~SubjectAggregation() = default;

    // `handler` is not owned. One that is an engine object (a component handling T) is held through a
    // Ref and skipped once destroyed; any other handler must unsubscribe before it goes away, and
    // must not go away during a delivery that lists it. Listed at most once per type.
    template <SDKEvent T>
    bool Subscribe(IEventHandler<T>* handler) {
        return TemplateOf<T>().Subscribe(std::shared_ptr<IEventHandler<T>>(std::shared_ptr<void>(), handler));
    }

    // Wraps `callback` in a new handler, subscribes it and returns it; keep it to unsubscribe.
    template <SDKEvent T>
    std::shared_ptr<IEventHandler<T>> Subscribe(std::function<void(const T&)> callback) {
        auto functor = std::make_shared<EventFunctor<T>>(std::move(callback));
        TemplateOf<T>().Subscribe(functor);
        return functor;
    }

    // True, also when `handler` is not listed or nobody ever subscribed to T.
    template <SDKEvent T>
    bool Unsubscribe(const IEventHandler<T>* handler) {
        T* subject = FindTemplate<T>();
        return subject == nullptr || subject->Unsubscribe(handler);
    }

    template <SDKEvent T>
    bool Unsubscribe(const std::shared_ptr<IEventHandler<T>>& handler) {
        return Unsubscribe<T>(handler.get());
    }

    // A new event of type T holding a copy of T's current subscribers.
    template <SDKEvent T>
    std::shared_ptr<T> Trigger() {
        T* subject = FindTemplate<T>();
        return subject == nullptr ? std::make_shared<T>() : subject->Clone();
    }

private:
    template <class T>
    T* FindTemplate() {
        const auto found = msgTemplates.find(std::type_index(typeid(T)));
        return found == msgTemplates.end() ? nullptr : static_cast<T*>(found->second.get());
    }

    template <class T>
    T& TemplateOf() {
        std::shared_ptr<ISubject>& subject = msgTemplates[std::type_index(typeid(T))];
        if (!subject) {
            subject = std::make_shared<T>();
        }
        return static_cast<T&>(*subject);
    }

    std::unordered_map<std::type_index, std::shared_ptr<ISubject>> msgTemplates;
};

}  // namespace MirelSDK

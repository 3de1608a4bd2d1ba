/*
 * Forwards subscribing, unsubscribing and publishing to a SubjectAggregation of its own, so its
 * subscribers are separate from those of the process-wide EventManager.
 */
#pragma once

#include <functional>
#include <memory>

#include "framework/events/SubjectAggregation.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

namespace MirelSDK {

// An event bus bound to one scene object.
class SceneSubject : public engine::Component {
public:
    template <SDKEvent T>
    bool Subscribe(IEventHandler<T>* handler) {
        return container.Subscribe<T>(handler);
    }

    // Keep the returned handler if the callback is to be removed later: Unsubscribe compares
    // handler pointers, and a std::function has no identity to search by.
    template <SDKEvent T>
    std::shared_ptr<IEventHandler<T>> Subscribe(std::function<void(const T&)> callback) {
        return container.Subscribe<T>(std::move(callback));
    }

    template <SDKEvent T>
    bool Unsubscribe(const IEventHandler<T>* handler) {
        return container.Unsubscribe<T>(handler);
    }

    template <SDKEvent T>
    std::shared_ptr<T> Notification() {
        return container.Trigger<T>();
    }

private:
    // Held by value, so this bus ends together with the component.
    SubjectAggregation container;
};
ENGINE_REGISTER_COMPONENT(SceneSubject, "MirelSDK.SceneSubject")

}  // namespace MirelSDK

#pragma once

#include <functional>
#include <utility>

#include "framework/events/IEventHandler.h"

namespace MirelSDK {

// The handler the bus makes around a subscribed callback.
template <class T>
class EventFunctor : public IEventHandler<T> {
public:
    explicit EventFunctor(std::function<void(const T&)> callback) : functor(std::move(callback)) {}

    void OnNotify(const T& message) override {
        if (functor) {
            functor(message);
        }
    }

private:
    std::function<void(const T&)> functor;
};

}  // namespace MirelSDK

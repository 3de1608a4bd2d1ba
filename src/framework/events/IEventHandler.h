#pragma once

namespace MirelSDK {

// A subscriber to the events of type T.
template <class T>
class IEventHandler {
public:
    virtual ~IEventHandler() = default;
    virtual void OnNotify(const T& message) = 0;
};

}  // namespace MirelSDK

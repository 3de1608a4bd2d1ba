#pragma once

#include <functional>

#include "framework/Manager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Event.h"

namespace MirelSDK {

// Turns the back key into a call of the registered callbacks, in the order added (a callback added
// twice runs twice). Reached through Manager<Device>::Instance().
class Device : public Manager<Device> {
public:
    engine::Event<>& BackButtonCallbacks() { return _backButtonCallbacks; }

    engine::EventToken AddBackButtonCallback(std::function<void()> action);
    // Removes that one registration; an unknown token changes nothing.
    void RemoveBackButtonCallback(engine::EventToken token);

protected:
    void OnFrame(float dt) override;

private:
    engine::Event<> _backButtonCallbacks;
};

ENGINE_REGISTER_COMPONENT(Device, "MirelSDK.Device")

}  // namespace MirelSDK

#pragma once

#include <functional>
#include <vector>

#include "framework/Manager.h"

namespace MirelSDK {

// Calls every registered tick once per frame, in registration order, with the scaled frame time.
// Main thread only; ticks cannot be removed.
class TimerManager : public Manager<TimerManager> {
public:
    using Tick = std::function<void(float)>;

    // A null action is ignored; registering the same callback twice lists it twice.
    void AddDelegate(Tick action);

protected:
    void OnFrame(float dt) override;

private:
    std::vector<Tick> timerDelegates;
};
ENGINE_REGISTER_COMPONENT(TimerManager, "MirelSDK.TimerManager")

}  // namespace MirelSDK

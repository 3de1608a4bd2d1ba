#include "framework/timing/TimerManager.h"

namespace MirelSDK {

void TimerManager::AddDelegate(Tick action) {
    if (action) {
        timerDelegates.push_back(std::move(action));
    }
}

void TimerManager::OnFrame(float dt) {
    // A tick that throws ends this frame's walk (the engine logs it); the rest run again next frame.
    // A tick added during the walk first runs next frame; each tick is copied so that growing the
    // list cannot pull it from under its own call.
    const std::size_t count = timerDelegates.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tick tick = timerDelegates[i];
        tick(dt);
    }
}

}  // namespace MirelSDK

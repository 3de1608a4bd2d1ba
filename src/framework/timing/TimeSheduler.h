#pragma once

#include <functional>

#include "platform/engine/Routine.h"

namespace MirelSDK {

// Runs a task once after a delay in seconds of game time, on the routines of
// GlobalSystem<RoutineManager>. Never inside the call, even for a delay of 0: the earliest is the
// next frame. A scheduled task cannot be cancelled; without a running RoutineManager it never runs.
class TimeSheduler {
public:
    using Task = std::function<void()>;

    static void Schedule(float delay, Task task);

private:
    static engine::Routine DoTask(Task task, float delay);
};

}  // namespace MirelSDK

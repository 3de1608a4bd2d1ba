/*
 * Schedule starts DoTask as a routine; its by-value parameters live in the coroutine frame, which
 * keeps the task alive through the wait.
 */
#include "framework/timing/TimeSheduler.h"

#include "framework/RoutineManager.h"

namespace MirelSDK {

void TimeSheduler::Schedule(float delay, Task task) {
    if (RoutineManager* routines = GlobalSystem<RoutineManager>::Instance) {
        routines->StartRoutine(DoTask(std::move(task), delay));
    }
}

engine::Routine TimeSheduler::DoTask(Task task, float delay) {
    co_await engine::Seconds{delay};
    if (task) {
        task();
    }
}

}  // namespace MirelSDK

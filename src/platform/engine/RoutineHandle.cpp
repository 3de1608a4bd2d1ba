/*
 * Tells whether a handle's routine still runs; an empty handle or the lack of a current engine
 * gives false without asking the scheduler.
 */
#include "platform/engine/RoutineHandle.h"

#include "platform/engine/Engine.h"
#include "platform/engine/RoutineScheduler.h"

namespace engine {

bool RoutineHandle::Running() const {
    return id != 0 && Engine::HasCurrent() && Engine::Current().Routines().IsRunning(*this);
}

}  // namespace engine

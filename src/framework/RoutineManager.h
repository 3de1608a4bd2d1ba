#pragma once

#include "framework/GlobalSystem.h"
#include "framework/IInitable.h"
#include "framework/timing/RoutineRunner.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineHandle.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeName.h"

// Hosts the game's frame-stepped routines on one object kept across scene loads, so that a routine
// outlives the window or object that started it. Main thread only.
class RoutineManager : public GlobalSystem<RoutineManager>, public IInitable {
public:
    RoutineManager();

    void Init() override;
    // Stops hosting: later starts give an empty handle; the routines still running end with the host.
    void Release() override;

    // Runs `routine` at once up to its first wait. An empty routine, or no runner (before Init or
    // after Release), gives an empty handle and nothing runs.
    engine::RoutineHandle StartRoutine(engine::Routine routine);
    void StopRoutine(engine::RoutineHandle handle);
    void StopAllRoutines();

private:
    engine::Ref<RoutineRunner> _runner;
    engine::Ref<engine::SceneObject> _go;
};

ENGINE_TYPE_NAME(RoutineManager, "RoutineManager")

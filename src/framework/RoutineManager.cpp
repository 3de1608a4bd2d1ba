/*
 * Creates the kept host object in the constructor, adds the runner to it in Init, and forwards
 * start and stop calls to that runner. An empty _runner marks the manager as not ready, and the
 * forwarding methods test it first.
 */
#include "framework/RoutineManager.h"

#include "framework/SceneObjectFactory.h"
#include "platform/engine/Log.h"

RoutineManager::RoutineManager() : _go(SceneObjectFactory::Create(true)) {}

void RoutineManager::Init() {
    // SceneObjectFactory::Create gives null on failure, so the host can be missing here.
    if (!_go) {
        engine::Log::Error("RoutineManager: the host object is missing; routines cannot run");
        return;
    }
    _go->SetName(engine::TypeName<RoutineManager>());
    _runner = _go->AddComponent<RoutineRunner>();
}

void RoutineManager::Release() {
    _runner = {};
    SceneObjectFactory::Destroy(_go);
}

engine::RoutineHandle RoutineManager::StartRoutine(engine::Routine routine) {
    if (!routine.Valid() || !_runner) {
        return {};
    }
    return _runner->StartRoutine(std::move(routine));
}

void RoutineManager::StopRoutine(engine::RoutineHandle handle) {
    if (handle && _runner) {
        _runner->StopRoutine(handle);
    }
}

void RoutineManager::StopAllRoutines() {
    if (_runner) {
        _runner->StopAllRoutines();
    }
}

/*
 * Moves the shown value in fixed steps and, when it first reaches 1, enters Loaded and starts a
 * delayed finish routine.
 */
#include "game/room/RoomLoadingSystem.h"

#include "framework/RoutineManager.h"

RoomLoadingSystem::RoomLoadingSystem() : _self(std::make_shared<RoomLoadingSystem*>(this)) {}

RoomLoadingSystem::~RoomLoadingSystem() {
    *_self = nullptr;
}

void RoomLoadingSystem::InitData() {
    _realValue = 0;
    _nowValue = 0;
    SetLoadState(LOADSTATE::UnLoad);
}

void RoomLoadingSystem::SetLoadState(LOADSTATE state) {
    _loadstate = state;
    delegateLoadState.Raise(state);
}

void RoomLoadingSystem::Update() {
    // The step is not clamped, so listeners can receive a value slightly above 1: 0.99 becomes
    // 1.02.
    if (_realValue > _nowValue) _nowValue += _realValue < 1 ? kSlowStep : kFastStep;
    LoadValueRefresh.Raise(_nowValue);
    if (_nowValue >= 1 && _loadstate != LOADSTATE::Loaded) {
        SetLoadState(LOADSTATE::Loaded);
        if (RoutineManager::Instance != nullptr) RoutineManager::Instance->StartRoutine(_FinishLater(_self));
    }
}

// The routine holds the shared cell, not the bar; the destructor nulls the cell, so a bar
// destroyed during the delay raises nothing.
engine::Routine RoomLoadingSystem::_FinishLater(std::shared_ptr<RoomLoadingSystem*> bar) {
    co_await engine::Seconds{kFinishDelay};
    if (*bar != nullptr) (*bar)->LoadFinish.Raise();
}

#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

// The component that hosts the game's frame-stepped routines; it has no behaviour of its own.
class RoutineRunner : public engine::Component {};
ENGINE_REGISTER_COMPONENT(RoutineRunner, "RoutineRunner")

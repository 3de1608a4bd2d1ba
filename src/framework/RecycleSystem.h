/*
 * Adds nothing of its own to what GlobalSystem<RecycleSystem> provides.
 */
#pragma once

#include "framework/GlobalSystem.h"
#include "platform/engine/TypeName.h"

class RecycleSystem : public GlobalSystem<RecycleSystem> {};

ENGINE_TYPE_NAME(RecycleSystem, "RecycleSystem")

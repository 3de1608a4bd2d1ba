#pragma once

#include "platform/engine/Routine.h"

// A start-up load routine driven by the loading screen over the progress range [start, end].
class ILoadRes {
public:
    virtual ~ILoadRes() = default;
    virtual engine::Routine GameStartLoad(float start, float end) = 0;
};

#pragma once

#include "framework/IStart.h"
#include "framework/SubSystem.h"
#include "platform/engine/TypeName.h"

class GameStartWarmer : public SubSystem, public IStart {
public:
    void Start() override;
};

ENGINE_TYPE_NAME(GameStartWarmer, "GameStartWarmer")

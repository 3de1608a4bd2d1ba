#pragma once

#include "framework/GlobalSystem.h"
#include "framework/IOnAppPause.h"
#include "platform/engine/TypeName.h"

class GamePauseManager : public GlobalSystem<GamePauseManager>, public IOnAppPause {
public:
    void OnAppPause(bool pauseStatus) override;
};

ENGINE_TYPE_NAME(GamePauseManager, "GamePauseManager")

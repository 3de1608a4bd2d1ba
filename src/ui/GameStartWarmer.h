#pragma once

#include "framework/IStart.h"
#include "framework/SubSystem.h"
#include "platform/engine/TypeName.h"

// Puts the start-up loading screen on the screen when the game starts: a copy of the built-in template
// "UI/UIGameLoad" under the UI root, driven by UIGameLoadController. A failure is logged and the game
// goes on without a loading screen. Main thread only.
class GameStartWarmer : public SubSystem, public IStart {
public:
    void Start() override;
};

ENGINE_TYPE_NAME(GameStartWarmer, "GameStartWarmer")

#pragma once

#include "framework/Game.h"

// The game: registers the 34 subsystems in the groups "Framework" and "Gameplay".
class MyGame : public Game {
protected:
    void _InitSubSystems() override;

private:
    void _AddFrameworkSubSystems();
    void _AddGameplaySubSystems();
};

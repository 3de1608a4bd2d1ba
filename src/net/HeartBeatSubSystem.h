#pragma once

#include "framework/GlobalSystem.h"
#include "framework/IOnLoginLogout.h"
#include "framework/IUpdatable.h"
#include "platform/engine/TypeName.h"

// The network-loss watchdog: while the game is logged in, looks at the request pipeline's network flag
// every 10 s of frame time and, without network, asks the player to go back to the login screen.
class HeartBeatSubSystem : public GlobalSystem<HeartBeatSubSystem>, public IOnLoginLogout, public IUpdatable {
public:
    static constexpr float HeartbeatInterval = 10.0f;

    void OnLogin() override;
    void OnLogout() override;
    void Update(float deltaTime) override;

private:
    static void AskToLogout();

    bool _login = false;
    float _currentTime = 0.0f;
};

ENGINE_TYPE_NAME(HeartBeatSubSystem, "HeartBeatSubSystem")

#pragma once

#include "framework/GlobalSystem.h"
#include "framework/IOnLoginLogout.h"
#include "framework/IUpdatable.h"
#include "platform/engine/TypeName.h"

class HeartBeatSubSystem : public GlobalSystem<HeartBeatSubSystem>, public IOnLoginLogout, public IUpdatable {
public:
    void OnLogin() override;
    void OnLogout() override;
    void Update(float deltaTime) override;
};

ENGINE_TYPE_NAME(HeartBeatSubSystem, "HeartBeatSubSystem")

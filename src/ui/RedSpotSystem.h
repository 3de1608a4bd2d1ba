#pragma once

#include "framework/GlobalSystem.h"
#include "framework/IInitable.h"
#include "framework/IOnGameResReady.h"
#include "framework/IOnLoginLogout.h"
#include "platform/engine/TypeName.h"

class RedSpotSystem : public GlobalSystem<RedSpotSystem>,
                      public IInitable,
                      public IOnGameResReady,
                      public IOnLoginLogout {
public:
    void Init() override;
    void Release() override;
    void OnGameResReady() override;
    void OnLogin() override;
    void OnLogout() override;
};

ENGINE_TYPE_NAME(RedSpotSystem, "RedSpotSystem")

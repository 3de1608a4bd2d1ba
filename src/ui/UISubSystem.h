#pragma once

#include "framework/IInitable.h"
#include "framework/IOnGameResReady.h"
#include "framework/IOnLoginLogout.h"
#include "framework/SubSystem.h"
#include "platform/engine/TypeName.h"

class UISubSystem : public SubSystem, public IInitable, public IOnGameResReady, public IOnLoginLogout {
public:
    void Init() override;
    void Release() override;
    void OnGameResReady() override;
    void OnLogin() override;
    void OnLogout() override;
};

ENGINE_TYPE_NAME(UISubSystem, "UISubSystem")

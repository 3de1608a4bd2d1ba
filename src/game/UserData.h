/*
 * Declares a global system that receives login and logout calls and holds no data.
 */
#pragma once

#include "framework/GlobalSystem.h"
#include "framework/IOnLoginLogout.h"
#include "platform/engine/TypeName.h"

class UserData : public GlobalSystem<UserData>, public IOnLoginLogout {
public:
    void OnLogin() override;
    void OnLogout() override;
};

ENGINE_TYPE_NAME(UserData, "UserData")

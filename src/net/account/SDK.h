#pragma once

#include <memory>

#include "framework/Manager.h"
#include "net/account/IUserLogin.h"
#include "net/account/UserLoginDispatcher.h"
#include "platform/engine/TypeName.h"

namespace Mirelkit {

// The plug-in root, as far as the account layer uses it: the social-login dispatcher and the Facebook
// login plug-in. Created on first use.
class SDK : public MirelSDK::Manager<SDK> {
public:
    static engine::Ref<SDK> GetInstance() { return Instance(); }

    // Puts the Facebook login plug-in in place.
    void InitImmediately() override;

    UserLoginDispatcher loginDispatcher;
    std::shared_ptr<IUserLogin> loginService;
};

ENGINE_TYPE_NAME(SDK, "Mirelkit.SDK")

}  // namespace Mirelkit

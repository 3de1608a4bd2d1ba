#pragma once

#include <memory>

#include "net/account/FacebookUserLogin.h"
#include "net/account/SDK.h"

// Puts the plug-in root back to what the client's start leaves with a "FaceBook" record: a fresh login
// dispatcher and the Facebook login plug-in.
inline void ResetPluginRootWithFacebookLogin() {
    Mirelkit::SDK& root = Mirelkit::SDK::GetInstance();
    root = Mirelkit::SDK();
    root.loginDispatcher = std::make_shared<Mirelkit::UserLoginDispatcher>();
    root.loginService = std::make_shared<Mirelkit::FacebookUserLogin>(root.loginDispatcher);
}

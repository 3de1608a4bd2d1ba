#pragma once

#include <memory>

#include "net/account/FacebookSDKPlugin.h"
#include "net/account/SDK.h"

// Puts the plug-in root back to what the client's start leaves with a "FaceBook" record: a fresh login
// dispatcher and the Facebook login plug-in over the current Facebook client. The plug-in's start of the
// library is left out, so the client records only the account layer's calls.
inline void ResetPluginRootWithFacebookLogin() {
    Mirelkit::SDK& root = Mirelkit::SDK::GetInstance();
    root = Mirelkit::SDK();
    root.loginDispatcher = std::make_shared<Mirelkit::UserLoginDispatcher>();
    auto plugin = std::make_shared<Mirelkit::FacebookSDKPlugin>(root.loginDispatcher,
                                                                engine::FacebookClient::Shared());
    root.loginService = plugin;
}

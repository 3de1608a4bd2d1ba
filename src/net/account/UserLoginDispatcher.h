#pragma once

#include <optional>
#include <string>

#include "net/account/SDKError.h"
#include "net/account/UserInfo.h"
#include "platform/engine/Event.h"

namespace Mirelkit {

// The ends of social logins and logouts: (plug-in id, user data or none, error or none). A missing error
// counts as success. Main thread only.
class UserLoginDispatcher {
public:
    using Result =
        engine::Event<const std::string&, const std::optional<UserInfo>&, const std::optional<SDKError>&>;

    Result onLoginOver;
    Result onLogoutOver;
};

}  // namespace Mirelkit

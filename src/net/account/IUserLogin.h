#pragma once

#include <optional>
#include <vector>

#include "net/account/UserInfo.h"

namespace Mirelkit {

// A social login plug-in. Results are reported through the plug-in root's UserLoginDispatcher, on the
// main thread.
class IUserLogin {
public:
    // Permission codes of Login.
    static constexpr int kPermissionLoginToken = 1;
    static constexpr int kPermissionBasicInfo = 2;
    static constexpr int kPermissionPublish = 3;
    static constexpr int kPermissionFriendList = 4;

    virtual ~IUserLogin() = default;

    // The service reports a login and the plug-in holds its user data.
    virtual bool CheckLoggedIn() = 0;
    virtual std::optional<UserInfo> GetUserInfo() = 0;
    // Starts a login; its end is raised as onLoginOver.
    virtual void Login(const std::vector<int>& permissions) = 0;
    // Logs out and raises onLogoutOver at once.
    virtual void Logout() = 0;
};

}  // namespace Mirelkit

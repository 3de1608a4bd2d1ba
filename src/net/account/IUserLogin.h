#pragma once

#include <optional>
#include <vector>

#include "net/account/AdTypes.h"
#include "net/account/IServiceProvider.h"
#include "net/account/UserInfo.h"

namespace Mirelkit {

// A social login service. Results are reported through the plug-in root's UserLoginDispatcher, on the
// main thread.
class IUserLogin : public IServiceProvider {
public:
    virtual std::optional<UserInfo> GetUserInfo() = 0;
    // The user's login state (Constants' kLoginStatus…); kLoginStatusUnknown without a user.
    virtual int GetUserLoginStatus() = 0;
    // Starts a login with Constants' permission numbers; its end is raised as onLoginOver.
    virtual void Login(const std::vector<int>& permissions) = 0;
    // The service reports a login and the plug-in holds its user data.
    virtual bool CheckLoggedIn() = 0;
    virtual void RefreshUserInfo() = 0;
    virtual void ChangePermission(const std::vector<int>& permissions) = 0;
    // Logs out; the end is raised as onLogoutOver.
    virtual void Logout() = 0;
    virtual void LogAdEvent(AD_Type adType, AD_Event_Type eventType) = 0;
};

}  // namespace Mirelkit

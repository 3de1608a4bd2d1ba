#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/account/IUserLogin.h"
#include "net/account/UserLoginDispatcher.h"

namespace engine {
struct FacebookLoginResult;
struct FacebookGraphResult;
}  // namespace engine

namespace Mirelkit {

// The Facebook login plug-in over Facebook's client library: a login asks for the Facebook permissions
// of the codes, then for the player's id, name and e-mail, and reports the user with its access token;
// a logout reports at once. Results are raised on the dispatcher, on the main thread. Refreshing the
// user, changing permissions and ad events are not offered.
class FacebookUserLogin : public IUserLogin, public std::enable_shared_from_this<FacebookUserLogin> {
public:
    static constexpr const char* kPluginId = "facebook";
    // err of a login the player cancelled, and of every other failure.
    static constexpr int kErrCancelled = 2;
    static constexpr int kErrFailed = 1;

    explicit FacebookUserLogin(std::shared_ptr<UserLoginDispatcher> dispatcher)
        : _dispatcher(std::move(dispatcher)) {}

    void DisposePlugin(const std::string& pluginId) override;
    std::optional<UserInfo> GetUserInfo() override { return _userInfo; }
    int GetUserLoginStatus() override;
    void Login(const std::vector<int>& permissions) override;
    bool CheckLoggedIn() override;
    // Not offered by this plug-in: each logs a warning and does nothing.
    void RefreshUserInfo() override;
    void ChangePermission(const std::vector<int>& permissions) override;
    void LogAdEvent(AD_Type adType, AD_Event_Type eventType) override;
    void Logout() override;

    // The Facebook permissions of the codes, in code order, each once.
    static std::vector<std::string> FacebookPermissions(const std::vector<int>& codes);

private:
    void OnLoggedIn(const engine::FacebookLoginResult& result, const std::vector<int>& codes);
    void OnUserFetched(const engine::FacebookGraphResult& result, const std::string& token,
                       const std::vector<int>& codes);
    void ReportLoginFailure(int err, const std::string& errmsg);

    std::shared_ptr<UserLoginDispatcher> _dispatcher;
    std::optional<UserInfo> _userInfo;
};

}  // namespace Mirelkit

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/account/IUserLogin.h"
#include "net/account/UserLoginDispatcher.h"
#include "platform/services/FacebookClient.h"

namespace Mirelkit {

// The social login service over Facebook's client library. It logs in with permission numbers (reusing
// a still-valid token that grants them all), refreshes the user's name and e-mail, changes permissions,
// logs out and reports ad impressions and clicks as app events. Every outcome is raised on the
// dispatcher, on the thread that delivered the library's result, with the plug-in id "FaceBook" and the
// current user. The access token is never logged.
class FacebookSDKPlugin : public IUserLogin, public std::enable_shared_from_this<FacebookSDKPlugin> {
public:
    static constexpr const char* kPluginName = "FaceBook";
    static constexpr const char* kVersion = "1.0";
    static constexpr const char* kMeQuery = "/me?fields=name,id,email,picture";
    static constexpr const char* kPublishPermission = "publish_actions";

    FacebookSDKPlugin(std::shared_ptr<UserLoginDispatcher> dispatcher, std::shared_ptr<engine::FacebookClient> client);

    // Names the plug-in and starts (or activates) the library.
    void Initialize();

    void DisposePlugin(const std::string& pluginId) override;
    std::optional<UserInfo> GetUserInfo() override { return m_UserInfo; }
    int GetUserLoginStatus() override;
    void Login(const std::vector<int>& permissions) override;
    bool CheckLoggedIn() override;
    void RefreshUserInfo() override;
    void ChangePermission(const std::vector<int>& permissions) override;
    void Logout() override;
    void LogAdEvent(AD_Type adType, AD_Event_Type eventType) override;

    std::optional<engine::FacebookAccessToken> GetAccessToken() const;
    std::string GetAppId() const;
    // A current token whose expiry lies after the current UTC instant.
    bool IsTokenExists() const;

    // 2 gives "public_profile" and "email", 3 "publish_actions", 4 "user_friends", in that order.
    static std::vector<std::string> decodePermission(const std::vector<int>& permissions);

    float m_LastTimeScale = 1;
    std::optional<UserInfo> m_UserInfo;

private:
    void OnInitialized();
    void OnHideGame(bool isGameShown);
    // Logs in through the library, with publish permissions when asked for them.
    void LibraryLogin(const std::vector<std::string>& permissions, bool changingPermissions);
    void LoginCompletion(const engine::FacebookLoginResult* result);
    void PermissionCompletion(const engine::FacebookLoginResult& result);
    void RefreshCompletion(const engine::FacebookGraphResult& result);
    // The user's fields from the current token; false without one.
    bool TakeToken(UserInfo& user) const;
    std::string PluginId() const { return m_PluginDefine.m_PluginName; }

    std::shared_ptr<UserLoginDispatcher> _dispatcher;
    std::shared_ptr<engine::FacebookClient> _client;
};

}  // namespace Mirelkit

/*
 * Runs login, permission changes, profile refresh and logout against the Facebook client and
 * reports each outcome to the dispatcher. Login either reuses the current token or goes through
 * LibraryLogin, whose callback leads to LoginCompletion or PermissionCompletion; both copy the
 * token's data through TakeToken. m_UserInfo is the shared state: a login sets it, a refresh or
 * permission change updates it, and a logout clears it. Initialize must run first, since it sets
 * the plug-in name sent with each result, and the object must be owned by a shared_ptr because the
 * callbacks hold weak references to it.
 */
#include "net/account/FacebookSDKPlugin.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "net/account/Constants.h"
#include "net/account/SDK.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Time.h"

namespace Mirelkit {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::ranges::find(list, value) != list.end();
}

// The permission numbers a token's granted permissions stand for.
std::vector<int> PermissionNumbers(const std::vector<std::string>& granted) {
    // Put in unconditionally: the numbers are read from a token, so having one is enough for this
    // permission.
    std::vector<int> numbers{Constants::kUserPermissionLoginToken};
    if (Contains(granted, "public_profile")) numbers.push_back(Constants::kUserPermissionBasicInfo);
    if (Contains(granted, FacebookSDKPlugin::kPublishPermission))
        numbers.push_back(Constants::kUserPermissionPublish);
    if (Contains(granted, "user_friends")) numbers.push_back(Constants::kUserPermissionFriendList);
    return numbers;
}

void LogGranted(const std::vector<std::string>& granted) {
    for (const std::string& permission : granted)
        SDK::FormatDebug("FacebookSDKPlugin ----> granted permission {0}", permission);
}

// The text member `name`: "" when absent, none when not a text.
std::optional<std::string> TextMember(const nlohmann::json& object, const char* name) {
    // On a value that is not an object, find returns end(), so an unexpected reply is treated as a
    // missing member.
    const auto found = object.find(name);
    if (found == object.end()) return std::string();
    if (!found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// Sent with successful results in place of an empty error, so listeners have to look at err rather
// than at whether an error is present.
const SDKError kSuccess{Constants::kErrorSuccess, 0, ""};

}  // namespace

FacebookSDKPlugin::FacebookSDKPlugin(std::shared_ptr<UserLoginDispatcher> dispatcher,
                                     std::shared_ptr<engine::FacebookClient> client)
    : _dispatcher(std::move(dispatcher)), _client(std::move(client)) {}

void FacebookSDKPlugin::Initialize() {
    m_PluginDefine.m_PluginName = kPluginName;
    m_PluginDefine.m_PluginVersion = kVersion;
    if (_client->IsInitialized()) {
        _client->ActivateApp();
    } else {
        // Weak, so the library's stored callbacks do not keep the plug-in alive and do nothing
        // once it is gone.
        const std::weak_ptr<FacebookSDKPlugin> self = weak_from_this();
        _client->Init(
            [self] {
                if (const auto plugin = self.lock()) plugin->OnInitialized();
            },
            [self](bool isGameShown) {
                if (const auto plugin = self.lock()) plugin->OnHideGame(isGameShown);
            });
    }
    SDK::FormatDebug("FacebookSDKPlugin.Initialize ----> the fb appId is {0}", _client->AppId());
}

void FacebookSDKPlugin::OnInitialized() {
    // The callback alone does not prove success, so the library's state is checked again before
    // activation.
    if (_client->IsInitialized()) {
        _client->ActivateApp();
    } else {
        SDK::FormatWarning("FacebookSDKPlugin ----> Failed to Initialize Facebook SDK");
    }
}

// Hiding saves the current time scale and stops game time; showing puts the saved value back. A
// game running at 1.5 goes to 0 and returns to 1.5, not to 1.
void FacebookSDKPlugin::OnHideGame(bool isGameShown) {
    if (isGameShown) {
        engine::Time::setTimeScale(m_LastTimeScale);
    } else {
        m_LastTimeScale = engine::Time::timeScale();
        engine::Time::setTimeScale(0);
    }
}

// Resets the name and version only; the user data and the library's session stay. PluginId reads
// the same definition, so results reported afterwards no longer carry the name set by Initialize.
void FacebookSDKPlugin::DisposePlugin(const std::string&) {
    m_PluginDefine = PluginDefine();
}

int FacebookSDKPlugin::GetUserLoginStatus() {
    return m_UserInfo ? m_UserInfo->status : Constants::kLoginStatusUnknown;
}

// The output order is fixed by these checks, not by the input: {4, 2} gives "public_profile",
// "email", "user_friends". Numbers without a check here, such as the login-token one, add nothing,
// and duplicates have no effect.
std::vector<std::string> FacebookSDKPlugin::decodePermission(const std::vector<int>& permissions) {
    const auto asked = [&permissions](int number) {
        return std::ranges::find(permissions, number) != permissions.end();
    };
    std::vector<std::string> decoded;
    if (asked(Constants::kUserPermissionBasicInfo))
        decoded.insert(decoded.end(), {"public_profile", "email"});
    if (asked(Constants::kUserPermissionPublish)) decoded.push_back(kPublishPermission);
    if (asked(Constants::kUserPermissionFriendList)) decoded.push_back("user_friends");
    return decoded;
}

std::optional<engine::FacebookAccessToken> FacebookSDKPlugin::GetAccessToken() const {
    return _client->CurrentAccessToken();
}

std::string FacebookSDKPlugin::GetAppId() const {
    return _client->AppId();
}

bool FacebookSDKPlugin::IsTokenExists() const {
    const std::optional<engine::FacebookAccessToken> token = GetAccessToken();
    // Strictly later: a token that expires at this very instant already counts as missing.
    return token && token->ExpirationTime > engine::Clock::UtcNow();
}

void FacebookSDKPlugin::Login(const std::vector<int>& permissions) {
    SDK::FormatDebug("FacebookSDKPlugin.Login");
    const std::vector<std::string> requested = decodePermission(permissions);
    if (IsTokenExists()) {
        SDK::FormatDebug("FacebookSDKPlugin.Login ----> there is a existing token");
        const std::vector<std::string> granted = GetAccessToken()->Permissions;
        bool satisfied = true;
        // The loop does not stop at the first gap, so each missing permission is logged. If the
        // token grants "public_profile" and "email" and the caller also asks for "user_friends",
        // satisfied becomes false and the library login below asks for all three again.
        for (const std::string& permission : requested) {
            if (Contains(granted, permission)) continue;
            SDK::FormatDebug("FacebookSDKPlugin.Login ----> permission {0} requested is not exists",
                             permission);
            satisfied = false;
        }
        // Null tells LoginCompletion that no library login took place and the existing token is to
        // be used.
        if (satisfied) return LoginCompletion(nullptr);
        SDK::FormatDebug(
            "FacebookSDKPlugin.Login ----> because permission not satisfy, we still will login.");
    }
    LibraryLogin(requested, false);
}

void FacebookSDKPlugin::LibraryLogin(const std::vector<std::string>& permissions, bool changingPermissions) {
    const std::weak_ptr<FacebookSDKPlugin> self = weak_from_this();
    // One callback serves both flows; the flag picks the completion and with it the dispatcher
    // event that listeners receive.
    auto completion = [self, changingPermissions](const engine::FacebookLoginResult& result) {
        const auto plugin = self.lock();
        if (!plugin) return;
        if (changingPermissions) {
            plugin->PermissionCompletion(result);
        } else {
            plugin->LoginCompletion(&result);
        }
    };
    // One publish permission sends the whole list, read permissions included, through the publish
    // login.
    if (Contains(permissions, kPublishPermission)) {
        _client->LogInWithPublishPermissions(permissions, std::move(completion));
    } else {
        _client->LogInWithReadPermissions(permissions, std::move(completion));
    }
}

// Leaves user untouched when it returns false. Otherwise it overwrites token, id, status and
// permissions but not name and e-mail, which come from RefreshCompletion.
bool FacebookSDKPlugin::TakeToken(UserInfo& user) const {
    if (!IsTokenExists()) return false;
    const engine::FacebookAccessToken token = *GetAccessToken();
    user.userToken = token.TokenString;
    user.userId = token.UserId;
    user.status = Constants::kLoginStatusUserLogin;
    user.userPermissions = PermissionNumbers(token.Permissions);
    LogGranted(token.Permissions);
    return true;
}

void FacebookSDKPlugin::LoginCompletion(const engine::FacebookLoginResult* result) {
    UserInfo user;
    // The token is consulted before the result. The user object starts fresh, so a name or e-mail
    // from an earlier refresh is not carried over to the new login.
    if (TakeToken(user)) {
        m_UserInfo = std::move(user);
        return _dispatcher->ProcessLoginOver(PluginId(), m_UserInfo, kSuccess);
    }
    // Reached when Login found a valid token but it had expired by the time TakeToken checked
    // again. This must come before the result is dereferenced below.
    if (result == nullptr) {
        static constexpr const char* kIllegal = "result is null, but token is illigal, this shouldn't happen";
        SDK::FormatWarning(std::string("FacebookSDKPlugin.AuthCallback ----> ") + kIllegal);
        return _dispatcher->ProcessLoginOver(PluginId(), m_UserInfo,
                                             SDKError{Constants::kErrorUnknown, 0, kIllegal});
    }
    if (result->Cancelled) {
        SDK::FormatDebug("FacebookSDKPlugin.AuthCallback ----> login canceled");
        return _dispatcher->ProcessLoginOver(PluginId(), m_UserInfo,
                                             SDKError{Constants::kErrorUserCanceled, 0, "user canceled"});
    }
    SDK::FormatDebug("FacebookSDKPlugin.AuthCallback ----> login error {0}", result->Error);
    _dispatcher->ProcessLoginOver(PluginId(), m_UserInfo,
                                  SDKError{Constants::kErrorChannelError, -1, result->Error});
}

// Needs both a library session and user data held here. A session the library still has from
// before therefore counts as logged out until Login has filled m_UserInfo from its token.
bool FacebookSDKPlugin::CheckLoggedIn() {
    const bool loggedIn = _client->IsLoggedIn();
    SDK::FormatDebug("FB IsloggedIn is {0}", loggedIn ? "True" : "False");
    SDK::FormatDebug("FB m_UserInfo is {0}",
                     m_UserInfo ? "[UserInfo userId(" + m_UserInfo->userId + ")]" : "null");
    return loggedIn && m_UserInfo.has_value();
}

void FacebookSDKPlugin::RefreshUserInfo() {
    SDK::FormatDebug("FacebookSDKPlugin.Refreshing UserInfo");
    _client->API(kMeQuery, engine::FacebookHttpMethod::Get,
                [self = weak_from_this()](const engine::FacebookGraphResult& result) {
                    if (const auto plugin = self.lock()) plugin->RefreshCompletion(result);
                });
}

// Cancellation and errors are checked before the reply is read. A missing user is reported as not
// logged in, which also covers a logout made while the request was under way.
void FacebookSDKPlugin::RefreshCompletion(const engine::FacebookGraphResult& result) {
    SDKError error = kSuccess;
    if (result.Cancelled) {
        error = {Constants::kErrorUserCanceled, 0, "canceled"};
    } else if (!result.Error.empty()) {
        error = {Constants::kErrorChannelError, -1, result.Error};
    } else if (m_UserInfo) {
        const nlohmann::json& user = result.ResultDictionary;
        // Absent and non-text members both end up as "", replacing the value held before.
        m_UserInfo->userName = TextMember(user, "name").value_or("");
        m_UserInfo->email = TextMember(user, "email").value_or("");
        SDK::FormatDebug("FacebookSDKPlugin.Refreshing UserInfo {0}  {1}", m_UserInfo->userName,
                         m_UserInfo->email);
    } else {
        error = {Constants::kErrorNotLogin, 0, "should login first"};
    }
    _dispatcher->ProcessRefreshUserInfoOver(PluginId(), m_UserInfo, error);
}

void FacebookSDKPlugin::ChangePermission(const std::vector<int>& permissions) {
    SDK::FormatDebug("FacebookSDKPlugin.ChangePermission");
    LibraryLogin(decodePermission(permissions), true);
}

void FacebookSDKPlugin::PermissionCompletion(const engine::FacebookLoginResult& result) {
    if (result.Cancelled) {
        SDK::FormatDebug("FacebookSDKPlugin.PermissionCallback ----> permission canceled");
        return _dispatcher->ProcessChangePermissionOver(
            PluginId(), m_UserInfo, SDKError{Constants::kErrorUserCanceled, 0, "user canceled"});
    }
    if (!result.Error.empty()) {
        SDK::FormatDebug("FacebookSDKPlugin.PermissionCallback ----> permisssion error {0}", result.Error);
        return _dispatcher->ProcessChangePermissionOver(
            PluginId(), m_UserInfo, SDKError{Constants::kErrorChannelError, -1, result.Error});
    }
    // Updates the existing user in place, so name and e-mail survive a permission change.
    if (m_UserInfo) TakeToken(*m_UserInfo);
    _dispatcher->ProcessChangePermissionOver(PluginId(), m_UserInfo, kSuccess);
}

void FacebookSDKPlugin::Logout() {
    _client->LogOut();
    // Cleared before the event is raised, so a listener that asks for the user or the login state
    // already sees it gone.
    m_UserInfo.reset();
    _dispatcher->ProcessLogoutOver(PluginId(), std::nullopt, kSuccess);
}

void FacebookSDKPlugin::LogAdEvent(AD_Type adType, AD_Event_Type eventType) {
    // Both checks must precede the event: the conditionals below have two outcomes each and would
    // log an unsupported ad type as "Rewarded" or an unsupported event as "AdClick".
    if (adType != AD_Type::Interstitial && adType != AD_Type::RewardVideo) {
        SDK::FormatWarning("Ad Type Not Supported");
        return;
    }
    if (eventType != AD_Event_Type::Impression && eventType != AD_Event_Type::Click) {
        SDK::FormatWarning("Ad Event Type Not Supported");
        return;
    }
    // A click on a reward video is logged as "AdClick" with the value 1 and ad_type "Rewarded".
    _client->LogAppEvent(eventType == AD_Event_Type::Impression ? "AdImpression" : "AdClick", 1.0f,
                        {{"ad_type", adType == AD_Type::Interstitial ? "Interstitial" : "Rewarded"}});
}

}  // namespace Mirelkit

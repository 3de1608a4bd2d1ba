/*
 * Turns a Facebook login into two chained client calls: Login asks for the permissions, OnLoggedIn
 * checks that answer and requests the profile, and OnUserFetched stores the user and raises
 * onLoginOver. The permission codes and the access token travel through the callbacks as captured
 * copies, so nothing is stored before the profile proves readable. _userInfo holds the result: a
 * failed login or logout leaves it as it was, and a successful logout clears it.
 */
#include "net/account/FacebookUserLogin.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "net/account/Constants.h"
#include "platform/engine/Log.h"
#include "platform/services/FacebookClient.h"

namespace Mirelkit {

namespace {

// A code outside the list maps to no permission, so it adds nothing to the request and raises no
// error.
std::vector<std::string> PermissionsOf(int code) {
    switch (code) {
        case Constants::kUserPermissionLoginToken:
            return {"public_profile"};
        case Constants::kUserPermissionBasicInfo:
            return {"public_profile", "email"};
        case Constants::kUserPermissionPublish:
            return {"publish_actions"};
        case Constants::kUserPermissionFriendList:
            return {"user_friends"};
        default:
            return {};
    }
}

// A member that is absent, null or not a string gives empty text, so a profile without an e-mail
// still makes a user.
std::string TextMember(const nlohmann::json& object, const char* name) {
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

void NotOffered(const char* operation) {
    engine::Log::Warning(std::string("FacebookUserLogin: ") + operation + " is not offered by this plug-in");
}

}  // namespace

void FacebookUserLogin::DisposePlugin(const std::string&) {
    m_PluginDefine = PluginDefine();
}

int FacebookUserLogin::GetUserLoginStatus() {
    return _userInfo ? _userInfo->status : Constants::kLoginStatusUnknown;
}

void FacebookUserLogin::RefreshUserInfo() {
    NotOffered("RefreshUserInfo");
}

void FacebookUserLogin::ChangePermission(const std::vector<int>&) {
    NotOffered("ChangePermission");
}

void FacebookUserLogin::LogAdEvent(AD_Type, AD_Event_Type) {
    NotOffered("LogAdEvent");
}

// Both halves are needed: the client can be logged in while the profile request is still running
// or has failed, and _userInfo may then be empty.
bool FacebookUserLogin::CheckLoggedIn() {
    return engine::FacebookClient::Current().IsLoggedIn() && _userInfo.has_value();
}

std::vector<std::string> FacebookUserLogin::FacebookPermissions(const std::vector<int>& codes) {
    std::vector<std::string> permissions;
    for (int code : codes) {
        for (std::string& permission : PermissionsOf(code)) {
            // Codes can share a permission: kUserPermissionLoginToken followed by
            // kUserPermissionBasicInfo gives public_profile once, then email.
            if (std::ranges::find(permissions, permission) == permissions.end())
                permissions.push_back(std::move(permission));
        }
    }
    return permissions;
}

// The callback holds a weak reference, so a pending login does not keep the plug-in alive, and an
// answer that arrives after its destruction is dropped without an event. The plug-in must be owned
// by a shared_ptr, or lock() finds nothing.
void FacebookUserLogin::Login(const std::vector<int>& permissions) {
    engine::FacebookClient::Current().LogInWithReadPermissions(
        FacebookPermissions(permissions),
        [self = weak_from_this(), permissions](const engine::FacebookLoginResult& result) {
            if (const auto plugin = self.lock()) plugin->OnLoggedIn(result, permissions);
        });
}

void FacebookUserLogin::OnLoggedIn(const engine::FacebookLoginResult& result, const std::vector<int>& codes) {
    // Tested first, so a cancelled login reports kErrCancelled even if the result also carries an
    // error text.
    if (result.Cancelled) return ReportLoginFailure(kErrCancelled, "facebook login cancelled");
    if (!result.Error.empty() || !result.AccessToken) {
        return ReportLoginFailure(kErrFailed,
                                  result.Error.empty() ? "facebook login without token" : result.Error);
    }
    engine::FacebookClient::Current().API("me?fields=id,name,email", engine::FacebookHttpMethod::Get,
                                          [self = weak_from_this(), token = result.AccessToken->TokenString,
                                           codes](const engine::FacebookGraphResult& user) {
                                              if (const auto plugin = self.lock())
                                                  plugin->OnUserFetched(user, token, codes);
                                          });
}

void FacebookUserLogin::OnUserFetched(const engine::FacebookGraphResult& result, const std::string& token,
                                      const std::vector<int>& codes) {
    if (!result.Error.empty()) return ReportLoginFailure(kErrFailed, result.Error);
    // With exceptions turned off, malformed text yields a discarded value, which fails the
    // is_object test below just as an array or a plain value does.
    const nlohmann::json user = nlohmann::json::parse(result.RawResult, nullptr, false);
    if (!user.is_object()) return ReportLoginFailure(kErrFailed, "facebook user data not readable");
    // Stored before the event is raised, so a handler that asks for the user finds the new one.
    // The codes kept are those passed to Login.
    _userInfo = UserInfo{
        TextMember(user, "id"), TextMember(user, "name"), token, TextMember(user, "email"), 1, codes};
    _dispatcher->onLoginOver.Raise(kPluginId, _userInfo, SDKError{});
}

void FacebookUserLogin::ReportLoginFailure(int err, const std::string& errmsg) {
    _dispatcher->onLoginOver.Raise(kPluginId, std::nullopt, SDKError{err, 0, errmsg});
}

void FacebookUserLogin::Logout() {
    const std::string error = engine::FacebookClient::Current().LogOut();
    if (!error.empty()) {
        _dispatcher->onLogoutOver.Raise(kPluginId, std::nullopt, SDKError{kErrFailed, 0, error});
        return;
    }
    _userInfo.reset();
    _dispatcher->onLogoutOver.Raise(kPluginId, std::nullopt, SDKError{});
}

}  // namespace Mirelkit

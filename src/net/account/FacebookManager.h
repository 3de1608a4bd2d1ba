#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/Manager.h"
#include "net/account/FacebookActionQueue.h"
#include "net/account/FacebookFriendInfoModel.h"
#include "net/account/SDKError.h"
#include "net/account/UserInfo.h"
#include "platform/engine/TypeName.h"

namespace engine {
struct FacebookDialogResult;
}

namespace MirelSDK {

// The account layer's wrapper over the plug-in root's Facebook login: a login with the permissions of the
// build settings whose result goes to one waiting receiver, the logout, and a few graph and sharing
// calls. Friend-list results of other threads reach the main thread through the action queue, run each
// frame. Main thread only, except the queue.
class FacebookManager : public Manager<FacebookManager> {
public:
    using Receiver = std::function<void(const std::string& pluginId, const std::optional<Mirelkit::UserInfo>&,
                                        const std::optional<Mirelkit::SDKError>&)>;
    using FriendsAction = std::function<void(const std::vector<FacebookFriendInfoModel>&)>;

    // What a receiver replaced by a newer Login or LogOut is answered with.
    static constexpr int kErrReplaced = -1;
    static constexpr const char* kReplacedMessage = "replaced by a newer facebook request";
    // What a login or logout is answered with (err kErrorNotInitialize) while no login service started.
    static constexpr const char* kNoLoginServiceMessage = "facebook login service not started";

    // Subscribes to the plug-in root's login and logout results.
    void InitImmediately() override;

    bool IsLoggedIn();
    // Logged in: the user data, the callback neither called nor kept. Otherwise the callback (when given)
    // waits for the login's result and nothing is returned.
    std::optional<Mirelkit::UserInfo> Login(Receiver callback);
    // Starts a login without a callback when logged out; the login plug-in's user data.
    std::optional<Mirelkit::UserInfo> GetUserInfo();
    void LogOut(Receiver callback);

    void onLoginOver(const std::string& pluginId, const std::optional<Mirelkit::UserInfo>& userInfo,
                     const std::optional<Mirelkit::SDKError>& error);
    void onLogOutOver(const std::string& pluginId, const std::optional<Mirelkit::UserInfo>& userInfo,
                      const std::optional<Mirelkit::SDKError>& error);
    // Nothing: the pipeline hands FACEBOOK_AUTH_EXPIRE_ERROR to the caller only.
    void OnFacebookAuthExpire() {}

    void GetFBFriendInGame(FriendsAction action);
    void GetFBFriendInvitable(FriendsAction action);
    void SendRequest(const std::vector<std::string>& facebookIds);
    void AppRequest(const std::string& message);
    void FeedShare(const std::string& link, const std::string& linkName, const std::string& linkCaption,
                   const std::string& linkDescription, const std::string& picture,
                   const std::string& mediaSource);
    bool MessangerShare(const std::string& linkUrl, const std::string& imageUrl, const std::string& pageId,
                        const std::string& title, const std::string& subTitle, const std::string& buttonText);
    void HandleFacebookDelegate(const engine::FacebookDialogResult&) {}
    void HandleFacebookDelegate1(const engine::FacebookDialogResult&) {}

    // The permission codes of the build settings' four switches, in code order.
    static std::vector<int> PermissionCodes();

protected:
    void OnFrame(float dt) override;

private:
    // Keeps `callback` as the one waiting receiver; a receiver it replaces is answered with a failure.
    void Await(Receiver callback);
    void PassResult(const std::string& pluginId, const std::optional<Mirelkit::UserInfo>& userInfo,
                    const std::optional<Mirelkit::SDKError>& error);
    static void ReauthorizeWhenInvalid();

    Receiver m_callback;
    FacebookActionQueue actionQueue;
};

ENGINE_TYPE_NAME(FacebookManager, "MirelSDK.Account.FacebookManager")

}  // namespace MirelSDK

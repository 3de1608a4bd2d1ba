/*
 * Connects game code to the plug-in root's login service and to the Facebook client. Login and
 * LogOut store one receiver, and the dispatcher's events come back through PassResult, which hands
 * the result to that receiver once. Graph and sharing calls go straight to the client. The in-game
 * friend list is parsed in the client's callback, then queued so that OnFrame delivers it on a
 * later frame. Login state has two sources here: the login service for accounts, the client itself
 * for friend lists.
 */
#include "net/account/FacebookManager.h"

#include <exception>
#include <utility>

#include "assets/settings/ConfigurationController.h"
#include "framework/DebugUtil.h"
#include "framework/device/MirelNativeBridge.h"
#include "net/account/Constants.h"
#include "net/account/SDK.h"
#include "platform/engine/Log.h"
#include "platform/services/FacebookClient.h"

namespace MirelSDK {

namespace {

constexpr const char* kFriendsInGameQuery = "me/friends?fields=id,name,picture";
constexpr const char* kInvitableFriendsQuery = "/me/invitable_friends?fields=id,name,picture";

// The plug-in root's login service; null when Facebook is not configured or did not start.
Mirelkit::IUserLogin* LoginService() {
    return Mirelkit::SDK::GetInstance().loginService.get();
}

// The build settings, or their defaults when the settings asset cannot be read.
ConfigurationController Settings() {
    try {
        return ConfigurationController::Instance();
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("FacebookManager: build settings not readable, defaults used: ") +
                             e.what());
        return ConfigurationController();
    }
}

Mirelkit::SDKError NoLoginService() {
    return {Mirelkit::Constants::kErrorNotInitialize, 0, FacebookManager::kNoLoginServiceMessage};
}

// A failed request and a reply without friends both become an empty list, so the receiver cannot
// tell them apart.
std::vector<FacebookFriendInfoModel> FriendsOf(const engine::FacebookGraphResult& result) {
    if (!result.Error.empty()) return {};
    return FacebookFriendInfoModel::FromGraphReply(result.RawResult);
}

}  // namespace

// Needs the plug-in root's dispatcher to exist already: without it nothing is subscribed, and this
// method makes no second attempt. Results reported on the dispatcher would then not reach the
// waiting receiver.
void FacebookManager::InitImmediately() {
    const std::shared_ptr<Mirelkit::UserLoginDispatcher> dispatcher =
        Mirelkit::SDK::GetInstance().loginDispatcher;
    if (!dispatcher) {
        engine::Log::Warning("FacebookManager: the plug-in root has no login dispatcher yet");
        return;
    }
    const engine::Ref<FacebookManager> self = SelfRef<FacebookManager>();
    dispatcher->onLoginOver.Add([self](const std::string& pluginId, const auto& userInfo,
                                       const auto& error) { self->onLoginOver(pluginId, userInfo, error); },
                                self);
    dispatcher->onLogoutOver.Add([self](const std::string& pluginId, const auto& userInfo,
                                        const auto& error) { self->onLogOutOver(pluginId, userInfo, error); },
                                 self);
}

// Each enabled switch adds its code. With the basic-info and friend-list switches on and the
// others off, the list holds those two codes, basic info first.
std::vector<int> FacebookManager::PermissionCodes() {
    const ConfigurationController settings = Settings();
    std::vector<int> codes;
    if (settings.kUserPermissionLoginToken) codes.push_back(Mirelkit::Constants::kUserPermissionLoginToken);
    if (settings.kUserPermissionBasicInfo) codes.push_back(Mirelkit::Constants::kUserPermissionBasicInfo);
    if (settings.kUserPermissionPublish) codes.push_back(Mirelkit::Constants::kUserPermissionPublish);
    if (settings.kUserPermissionFriendList) codes.push_back(Mirelkit::Constants::kUserPermissionFriendList);
    return codes;
}

bool FacebookManager::IsLoggedIn() {
    Mirelkit::IUserLogin* service = LoginService();
    return service != nullptr && service->CheckLoggedIn();
}

// A failed check is logged and goes no further, so it does not stop Login or GetUserInfo from
// returning the user data.
void FacebookManager::ReauthorizeWhenInvalid() {
    try {
        MirelNativeBridge::ReauthorizeFacebookDataAccess();
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("FacebookManager: facebook data access check failed: ") + e.what());
    }
}

std::optional<Mirelkit::UserInfo> FacebookManager::Login(Receiver callback) {
    if (IsLoggedIn()) {
        ReauthorizeWhenInvalid();
        return GetUserInfo();
    }
    // Stored before the service is called, because the result can arrive while that call is still
    // running: FacebookSDKPlugin reports at once when an existing token already grants everything
    // asked for.
    if (callback) Await(std::move(callback));
    if (Mirelkit::IUserLogin* service = LoginService()) {
        service->Login(PermissionCodes());
    } else {
        // Without a service no event will come, so the receiver just stored is answered here,
        // before Login returns.
        PassResult("", std::nullopt, NoLoginService());
    }
    return std::nullopt;
}

std::optional<Mirelkit::UserInfo> FacebookManager::GetUserInfo() {
    // The null callback skips Await, so a receiver that is already waiting stays in place and gets
    // the result of this login. Login calls back into this method only when logged in, which keeps
    // the two from recursing endlessly.
    if (!IsLoggedIn()) Login(nullptr);
    ReauthorizeWhenInvalid();
    Mirelkit::IUserLogin* service = LoginService();
    return service != nullptr ? service->GetUserInfo() : std::nullopt;
}

void FacebookManager::LogOut(Receiver callback) {
    // Shares the single slot with Login: a logout with a callback replaces a receiver still
    // waiting for a login, which is answered with kErrReplaced. A logout without a callback leaves
    // that receiver waiting, and it then gets the logout's result.
    if (callback) Await(std::move(callback));
    if (Mirelkit::IUserLogin* service = LoginService()) {
        service->Logout();
    } else {
        PassResult("", std::nullopt, NoLoginService());
    }
}

void FacebookManager::Await(Receiver callback) {
    // The new receiver is in place before the old one is called, so a request made from inside the
    // old one finds a consistent slot.
    Receiver replaced = std::exchange(m_callback, std::move(callback));
    if (replaced) replaced("", std::nullopt, Mirelkit::SDKError{kErrReplaced, 0, kReplacedMessage});
}

void FacebookManager::onLoginOver(const std::string& pluginId,
                                  const std::optional<Mirelkit::UserInfo>& userInfo,
                                  const std::optional<Mirelkit::SDKError>& error) {
    PassResult(pluginId, userInfo, error);
}

void FacebookManager::onLogOutOver(const std::string& pluginId,
                                   const std::optional<Mirelkit::UserInfo>& userInfo,
                                   const std::optional<Mirelkit::SDKError>& error) {
    PassResult(pluginId, userInfo, error);
}

void FacebookManager::PassResult(const std::string& pluginId,
                                 const std::optional<Mirelkit::UserInfo>& userInfo,
                                 const std::optional<Mirelkit::SDKError>& error) {
    // An error object can be present on success, so its err code decides, not its presence.
    if (error && error->err != 0) DebugUtil::LogError("facebook error: {0}", error->errmsg);
    // The slot is emptied before the call. The receiver can start another Login or LogOut without
    // being answered as replaced, and a second event does not reach it again.
    const Receiver receiver = std::exchange(m_callback, nullptr);
    if (receiver) receiver(pluginId, userInfo, error);
}

void FacebookManager::OnFrame(float) {
    // A false return means nothing ran; the queued actions stay for a later frame.
    if (!actionQueue.Drain()) DebugUtil::LogWarning("facebook action queue busy, skipped this frame");
}

void FacebookManager::GetFBFriendInGame(FriendsAction action) {
    if (!engine::FacebookClient::Current().IsLoggedIn()) {
        // Logged out, the caller is answered immediately with an empty list, inside this call
        // rather than through the queue.
        if (action) action({});
        return;
    }
    engine::FacebookClient::Current().API(
        kFriendsInGameQuery, engine::FacebookHttpMethod::Get,
        [self = SelfRef<FacebookManager>(),
         action = std::move(action)](const engine::FacebookGraphResult& result) {
            if (!self || !action) return;
            // The list is built here and copied into the closure with the action, so the queued
            // work keeps no reference to the reply. If Push fails, the action is not called.
            const bool queued =
                self->actionQueue.Push([action, friends = FriendsOf(result)] { action(friends); });
            if (!queued) DebugUtil::LogWarning("facebook action queue busy, friend list dropped");
        });
}

void FacebookManager::GetFBFriendInvitable(FriendsAction action) {
    if (!engine::FacebookClient::Current().IsLoggedIn()) return;
    engine::FacebookClient::Current().API(
        kInvitableFriendsQuery, engine::FacebookHttpMethod::Get,
        [action = std::move(action)](const engine::FacebookGraphResult& result) {
            if (action) action(FriendsOf(result));
        });
}

void FacebookManager::SendRequest(const std::vector<std::string>& facebookIds) {
    // front() below is undefined on an empty vector, so this check has to come first.
    if (facebookIds.empty()) {
        DebugUtil::LogWarning("facebook app request without a recipient");
        return;
    }
    engine::FacebookClient::Current().API(
        facebookIds.front() + "/apprequests", engine::FacebookHttpMethod::Post,
        [](const engine::FacebookGraphResult& result) {
            DebugUtil::Log("facebook app request: {0}{1}", result.Error, result.RawResult);
        },
        {{"action_type", "SEND"}, {"message", "Come play"}});
}

void FacebookManager::AppRequest(const std::string& message) {
    // The dialog's outcome is only logged; the caller gets no result.
    engine::FacebookClient::Current().AppRequest(message, [](const engine::FacebookDialogResult& result) {
        DebugUtil::Log("facebook app request dialog: {0}{1}", result.Error, result.RawResult);
    });
}

void FacebookManager::FeedShare(const std::string& link, const std::string& linkName,
                                const std::string& linkCaption, const std::string& linkDescription,
                                const std::string& picture, const std::string& mediaSource) {
    // The brace values are matched by position, so their order matters. The null callback means
    // the outcome of the share is not reported.
    engine::FacebookClient::Current().FeedShare(
        {"", link, linkName, linkCaption, linkDescription, picture, mediaSource}, nullptr);
}

bool FacebookManager::MessangerShare(const std::string& linkUrl, const std::string& imageUrl,
                                     const std::string& pageId, const std::string& title,
                                     const std::string& subTitle, const std::string& buttonText) {
    return MirelNativeBridge::FBMessagerShare(linkUrl, imageUrl, pageId, title, subTitle, buttonText);
}

}  // namespace MirelSDK

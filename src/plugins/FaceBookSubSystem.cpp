/*
 * Runs the bind and unbind flows as a chain of asynchronous steps. Login leads to BindAttempt,
 * whose answer arrives in OnBindAnswered; Logout opens a confirmation box that leads to Unbind and
 * then OnUnbindAnswered. Both flows end by raising a bool on their event, and a missing network
 * raises false at once. The callbacks capture this object directly, so it must outlive a pending
 * request or an open box. ToGlobal exposes the flows to the UI through hooks that look the
 * instance up on each call.
 */
#include "plugins/FaceBookSubSystem.h"

#include <string>

#include "analytics/BIGameEvent.h"
#include "framework/GamePauseManager.h"
#include "framework/Main.h"
#include "game/commands/ServerCMD.h"
#include "net/account/AccountManager.h"
#include "net/api/APIManager.h"
#include "net/ui/UISeam.h"
#include "ui/common/Global.h"
#include "platform/engine/Log.h"
#include "plugins/facebook/FacebookPicMgr.h"

namespace {

constexpr const char* kNoNetworkHint = "&key.UI_NTWORKXNET_Content";
constexpr const char* kFailedTitle = "&key.UI_POPUP_FAILED_Title";

void ReportBind(BiEventHome::GameEventType type, BiEventHome::GamePosition position,
                const std::string& status, bool isAuto) {
    BIGameEvent::SetData(type, position, status, "", "", "", 0, isAuto);
}

void LogGameOut() {
    if (Game* game = Main::Game()) game->Logout();
}

}  // namespace

void FaceBookSubSystem::Login(bool auto_) {
    _auto = auto_;
    BindAttempt();
}

bool FaceBookSubSystem::BindingMark() {
    // The value is copied out before the flag is cleared, so a second read during the same bind
    // gives false.
    const bool mark = _bindingMark;
    _bindingMark = false;
    return mark;
}

bool FaceBookSubSystem::RefuseWithoutNetwork(engine::Event<bool>& listeners) {
    if (MirelSDK::APIManager::Instance()->HasNetwork()) return false;
    UISeam::Get().ShowHint(kNoNetworkHint);
    // Listeners run here, before the caller returns, so a refused attempt still reports an
    // outcome. A refused logout stops here and leaves the game logged in.
    listeners.Raise(false);
    return true;
}

void FaceBookSubSystem::BindAttempt() {
    // Sent before the network check, so refused attempts are reported too, and a retry from the
    // failure box sends it again with the same _auto.
    ReportBind(BiEventHome::GAME_EVENT_BIND_FACEBOOK_BIND, BiEventHome::GAME_POSITION_FACEBOOK_POPUP,
               "success", _auto);
    if (RefuseWithoutNetwork(_onLogin)) return;
    // Coming back from Facebook's screens offers no interstitial.
    if (GamePauseManager::Instance != nullptr)
        GamePauseManager::Instance->RegisterPauseReason(GamePauseManager::PauseReasonMask::BindFacebook);
    UISeam::Get().ShowUIWaiting({kWaitingSeconds});
    // Must be set before the request goes out: OnBindAnswered clears it, and setting it afterwards
    // would leave it true if the answer came synchronously.
    _bindingMark = true;
    MirelSDK::AccountManager::Instance()->BindFacebook([this](bool success) { OnBindAnswered(success); });
}

void FaceBookSubSystem::OnBindAnswered(bool success) {
    // Any conflict of this bind has been settled by now; a later one must not read this bind's mark.
    _bindingMark = false;
    engine::Log::Info("Login facebook show alert " + std::string(success ? "True" : "False"));
    UISeam::Get().HideUIWaiting();
    if (success) {
        LogGameOut();
        ReportBind(BiEventHome::GAME_EVENT_BIND_FACEBOOK_BIND_RESULT, BiEventHome::GAME_POSITION_NONE,
                   "success", true);
        ServerCMD::GetEmailList(nullptr);
    } else {
        ReportBind(BiEventHome::GAME_EVENT_BIND_FACEBOOK_BIND_RESULT, BiEventHome::GAME_POSITION_NONE, "fail",
                   true);
        // The retry calls BindAttempt rather than Login, which keeps the stored _auto. Listeners
        // do not wait for the player's choice: they get false for this attempt now and another
        // result for each retry.
        UISeam::Get().ShowMsgBox({.title = kFailedTitle,
                                  .content = "&key.UI_FACEBOOK_POPUP_FAILED_Content",
                                  .sureBtnTxt = "&key.UI_BUTTON_Retry",
                                  .clickSure = [this] { BindAttempt(); },
                                  .showBtnClose = true,
                                  .canBackClose = true});
    }
    // Raised last, so a listener that starts a new bind from its callback does not have its mark
    // cleared or its waiting overlay hidden by the rest of this method.
    _onLogin.Raise(success);
}

void FaceBookSubSystem::Logout() {
    if (RefuseWithoutNetwork(_onLogout)) return;
    // Only the confirm button has a handler here, so closing the box sends no request and raises
    // nothing on _onLogout.
    UISeam::Get().ShowMsgBox({.title = "&key.UI_LOGOUT_POPUP_REMIND_Title",
                              .content = "&key.UI_LOGOUT_POPUP_REMIND_Content",
                              .sureBtnTxt = "&key.UI_SETTING_BUTTON_Logout",
                              .clickSure = [this] { Unbind(); },
                              .showBtnClose = true,
                              .canBackClose = true});
}

void FaceBookSubSystem::Unbind() {
    UISeam::Get().ShowUIWaiting({kWaitingSeconds});
    MirelSDK::AccountManager::Instance()->LogoutWithFacebook(
        [this](bool success) { OnUnbindAnswered(success); });
}

void FaceBookSubSystem::OnUnbindAnswered(bool success) {
    UISeam::Get().HideUIWaiting();
    if (!success) {
        UISeam::Get().ShowMsgBox({.title = kFailedTitle,
                                  .content = "&key.UI_LOGOUT_POPUP_FAILED_Content",
                                  .sureBtnTxt = "&key.UI_BUTTON_Continue",
                                  .showBtnClose = true,
                                  .canBackClose = true});
    }
    // Listeners hear the result before the game logs out, the reverse of a successful bind, where
    // the logout comes first. A failed unbind logs the game out as well, while its message box is
    // being offered.
    _onLogout.Raise(success);
    LogGameOut();
}

void FaceBookSubSystem::ToGlobal() {
    GlobalSystem<FaceBookSubSystem>::ToGlobal();
    GlobalHooks& hooks = Global::Hooks();
    // The hook lambdas capture nothing and test Instance at call time, so a call made while there
    // is no instance is ignored; a listener passed in then is dropped, not queued.
    hooks.registerFacebookLogin = [](const void* owner, std::function<void(bool success)> listener) {
        if (Instance) RegisterOwned(Instance->_onLogin, Instance->_uiLoginListeners, owner, std::move(listener));
    };
    hooks.unRegisterFacebookLogin = [](const void* owner) {
        if (Instance) UnRegisterOwned(Instance->_onLogin, Instance->_uiLoginListeners, owner);
    };
    hooks.registerFacebookLogout = [](const void* owner, std::function<void(bool success)> listener) {
        if (Instance) RegisterOwned(Instance->_onLogout, Instance->_uiLogoutListeners, owner, std::move(listener));
    };
    hooks.unRegisterFacebookLogout = [](const void* owner) {
        if (Instance) UnRegisterOwned(Instance->_onLogout, Instance->_uiLogoutListeners, owner);
    };
    hooks.facebookLogin = [](bool isAuto) {
        if (Instance) Instance->Login(isAuto);
    };
    hooks.facebookLogout = [] {
        if (Instance) Instance->Logout();
    };
    hooks.getFacebookPic = [](const std::string& fbId, GlobalHooks::FacebookPicCallback callback) {
        FacebookPicMgr::Instance()->GetFacebookPic(fbId, std::move(callback));
    };
}

void FaceBookSubSystem::RegisterOwned(engine::Event<bool>& listeners, OwnerTokens& tokens, const void* owner,
                                      engine::Event<bool>::Listener listener) {
    // Without this removal, the new token would overwrite the old one, and the earlier listener
    // would stay on the event with no way to remove it by owner.
    UnRegisterOwned(listeners, tokens, owner);
    tokens[owner] = listeners.Add(std::move(listener));
}

void FaceBookSubSystem::UnRegisterOwned(engine::Event<bool>& listeners, OwnerTokens& tokens, const void* owner) {
    if (const auto entry = tokens.find(owner); entry != tokens.end()) {
        // The token is read before the erase, which invalidates the entry. An owner that never
        // registered is simply ignored.
        listeners.Remove(entry->second);
        tokens.erase(entry);
    }
}

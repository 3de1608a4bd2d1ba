/*
 * Runs the login window, from the privacy question to the hand-over to the loading screen. The
 * play button logs in through AccountManager, while the Facebook button opens the binding dialog,
 * whose result arrives through a hook; both results end in LoginBack, which on success closes this
 * window and creates the next screen. Opening the window asks for privacy consent until it has
 * been stored, and the answers come back by name through OnMessage.
 */
#include "ui/loading/UILoginController.h"

#include "analytics/BIGameEvent.h"
#include "assets/LocaleConfigManager.h"
#include "assets/settings/ConfigurationController.h"
#include "framework/DebugUtil.h"
#include "framework/Main.h"
#include "framework/device/MirelNativeBridge.h"
#include "framework/utils/Utils.h"
#include "net/account/AccountManager.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "platform/engine/ExceptionText.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeName.h"
#include "platform/prefs/Prefs.h"
#include "ui/loading/UIGameLoadOnLoginOver.h"
#include "ui/common/Global.h"
#include "ui/common/UIInterface.h"
#include "ui/loading/UILoadBase.h"

namespace {

void ReportGameEvent(BiEventHome::GameEventType type) {
    BIGameEvent::SetData(type, BiEventHome::GAME_POSITION_NONE, "success", "", "", "", 0, true);
}

// May be null, so callers test the result before writing to it.
std::shared_ptr<StorageDomora> Save() { return MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>(); }

}  // namespace

void UILoginController::PrivateAwake() {
    _txtEnter = GetItem<engine::Text>("BtnPlaygame/BtnPlaygameTxt");
    _txtFb = GetItem<engine::Text>("BtnFb/BtnPlaygameTxt");
    _goBtnFb = GetItem("BtnFb");
    const auto self = SelfRef<UILoginController>();
    BindEvent("BtnPlaygame", [self](auto) {
        if (self) self->BtnEnterClick();
    });
    BindEvent("BtnFb", [self](auto) {
        if (self) self->BtnFbClick();
    });
    // Without the locale manager the labels keep the texts they already have.
    const LocaleConfigManager* locale = LocaleConfigManager::Instance;
    if (_txtEnter && locale) _txtEnter->SetText(locale->GetLocalizedString("&key.UI_LOGIN_BUTTON_Play"));
    if (_txtFb && locale) _txtFb->SetText(locale->GetLocalizedString("&key.UI_LOGIN_BUTTON_Facebook"));
    if (const auto& registerLogin = Global::Hooks().registerFacebookLogin) {
        // The registration is keyed by `this`, and OnDestroy removes it with the same key. The
        // callback goes through the tested SelfRef, so a late result does not touch a destroyed
        // window.
        registerLogin(this, [self](bool result) {
            if (self) self->LoginBack(result);
        });
    }
}

void UILoginController::OnDestroy() {
    if (const auto& unRegisterLogin = Global::Hooks().unRegisterFacebookLogin) unRegisterLogin(this);
}

void UILoginController::OnOpenWindow(const UIWindowArgs&) {
    // Any stored value other than 1 brings the question up again at each opening.
    if (engine::Prefs::GetInt(kShowPrivacyKey) != 1) _ShowPrivacy();
    _SetFbBtnState();
}

// The names are matched as plain strings, so renaming the C++ handlers does not change the
// messages; true is returned only for a message handled here.
bool UILoginController::OnMessage(const std::string& method, const std::string& argument) {
    if (method == "OnPrivacyAccepted") {
        OnPrivacyAccepted(argument);
        return true;
    }
    if (method == "OnPrivacyRefused") {
        OnPrivacyRefused(argument);
        return true;
    }
    return false;
}

// Exceptions from the text lookup or the native call end in the log, so OnOpenWindow still goes on
// to set the Facebook button. The stored consent is unchanged then, and the next opening asks
// again.
void UILoginController::_ShowPrivacy() {
    try {
        const LocaleConfigManager& locale = LocaleConfigManager::Registered();
        MirelSDK::MirelNativeBridge::ShowPrivacy(
            locale.GetLocalizedString("&key.UI_PRIVACY_Title"), locale.GetLocalizedString("&key.UI_PRIVACY_Msg"),
            locale.GetLocalizedString("&key.UI_PRIVACY_BUTTON_Link"),
            ConfigurationController::Instance().PrivacyPolicyURL,
            locale.GetLocalizedString("&key.UI_PRIVACY_BUTTON_Agree"),
            locale.GetLocalizedString("&key.UI_PRIVACY_BUTTON_Cancel"), kObjectName);
        engine::Log::Info("进入隐私政策了");
        ReportGameEvent(BiEventHome::GAME_EVENT_PRIVACY_POP);
    } catch (...) {
        engine::Log::Info("隐私异常 " + engine::ExceptionText());
    }
}

void UILoginController::OnPrivacyAccepted(const std::string&) {
    // The preference is what OnOpenWindow reads, so it is written and saved first and does not
    // depend on the player's save being available.
    engine::Prefs::SetInt(kShowPrivacyKey, 1);
    engine::Prefs::Save();
    if (const auto save = Save()) save->CommonData().AcceptPrivacy(true);
    ReportGameEvent(BiEventHome::GAME_EVENT_PRIVACY_ACCEPT);
}

// A refusal stores nothing and asks again, so only acceptance ends the cycle.
void UILoginController::OnPrivacyRefused(const std::string&) { _ShowPrivacy(); }

void UILoginController::BtnEnterClick() {
    ReportGameEvent(BiEventHome::GAME_EVENT_ENTER_GAME_LOADING_START);
    Global::ShowUIWaiting(10);
    try {
        engine::Log::Info("此处有log : 已向服务器发送登录 请求");
        MirelSDK::AccountManager::Instance()->Login([self = SelfRef<UILoginController>()](bool result) {
            if (self) {
                self->LoginBack(result);
            } else {
                // The waiting display is global and outlives this window, so it has to be taken
                // down here when LoginBack can no longer do it.
                Global::HideUIWaiting();
            }
        });
    } catch (...) {
        engine::Log::Error("有异常：AccountManager.Instance.Login " + engine::ExceptionText());
    }
}

// Shared by the play button and the Facebook hook. A failed login only hides the waiting display
// and leaves the window open for another try.
void UILoginController::LoginBack(bool result) {
    if (result) {
        ReportGameEvent(BiEventHome::GAME_EVENT_CONNECT_SEVER_SUCCESS);
        ReportGameEvent(BiEventHome::GAME_EVENT_FUNNEL_CREATE_PROFILE_SUCCESS);
        if (const auto save = Save()) save->NotFirstPlay(true);
        if (const auto account = MirelSDK::StorageManager::Instance()->GetStorage<MirelSDK::StorageCommon>()) {
            MirelSDK::DebugUtil::Log(MirelSDK::Utils::PlayerIdToString(account->PlayerId()));
        }
        engine::Log::Info("此处有log : 请求服务器登录成功！！！！！！！");
        // The game's own login comes before the loading screen is created, because that screen
        // starts requesting player data as soon as it starts.
        if (Main::Game()) Main::Game()->Login();
        CloseWindowWithinUIMgr(true);
        OpenLoadUI();
    }
    Global::HideUIWaiting();
}

// Both loading screens use one template; the type name selects the component that drives the copy
// and has to match its registered name. A failure is logged inside CreateScreen and the empty
// result is dropped.
void UILoginController::OpenLoadUI() { UILoadBase::CreateScreen(engine::TypeName<UIGameLoadOnLoginOver>()); }

void UILoginController::BtnFbClick() { UIInterface::Instance().ShowBindFaceBook(); }

void UILoginController::_SetFbBtnState() {
    try {
        const bool bound = MirelSDK::AccountManager::Instance()->HasBindFacebook();
        // The button is offered only while no Facebook account is bound. If the query throws, its
        // previous state stays.
        if (_goBtnFb) _goBtnFb->SetActive(!bound);
        MirelSDK::DebugUtil::Log("Facebook button shown: " + std::string(bound ? "false" : "true"));
    } catch (...) {
        MirelSDK::DebugUtil::Log(engine::ExceptionText());
    }
}

/*
 * Ties the settings controls to audio, notifications, the account and support. PrivateAwake binds
 * the controls, shows the current state and registers for outside changes; OnOpenWindow refreshes
 * the player id and the red point; OnDestroy undoes the registrations. The switches are inverted
 * throughout: a toggle that is on means the feature is off. Callbacks that use the window hold a
 * Ref and test it, since replies and login results can arrive after it is gone.
 */
#include "ui/settings/UIGameSettingController.h"

#include <exception>
#include <string>

#include "analytics/BIGameEvent.h"
#include "assets/LocaleConfigManager.h"
#include "assets/version/VersionManager.h"
#include "framework/AudioSubSystem.h"
#include "framework/DebugUtil.h"
#include "framework/utils/Utils.h"
#include "net/account/AccountManager.h"
#include "net/api/APIManager.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageManager.h"
#include "platform/prefs/Prefs.h"
#include "social/user_complain.pb.h"
#include "ui/common/Global.h"
#include "ui/common/UIInterface.h"
#include "ui/dialogs/UIMsgBoxController.h"

namespace {

constexpr const char* kFacebookLabel = "&key.UI_SETTING_BUTTON_Facebook";

}  // namespace

void UIGameSettingController::PrivateAwake() {
    // Must come first: ShowBound and SetTogglesSilently work on the references it fills, and would
    // skip them while they are empty.
    BindControls();
    ShowBound(MirelSDK::AccountManager::Instance()->HasBindFacebook());
    SetTogglesSilently();
    _txtFb = GetItem<engine::Text>("Setting/BtnFB/Txt");
    _txtPlayerId = GetItem<engine::Text>("PlayID/PlayIDValue");
    _txtVersion = GetItem<engine::Text>("Version/VersionID");
    _goContactUsRP = GetItem("Setting/Btncontactus/RedPoint");
    // Hidden until a server reply or a RedPointStatus event says otherwise.
    ChangeRedPointStatus(false);
    ShowVersion();
    ListenToOthers();
}

void UIGameSettingController::BindControls() {
    BindEvent("Btnclose", [self = SelfRef<UIGameSettingController>()](auto) {
        if (self) self->OnBack();
    });
    // These three handlers touch no window state, so they capture nothing and need no Ref.
    BindEvent("Setting/BtnFB", [](auto) { OnFacebookButton(); });
    BindEvent("Setting/Btncontactus", [](auto) { OnContactUs(); });
    BindEvent("Setting/Btnrateus", [](auto) { UIInterface::Instance().ShowRateUsUI(); });
    // One helper serves all three switches: the member pointer picks the handler, and the Ref is
    // tested before the call through it.
    const auto bind = [this](const std::string& path, void (UIGameSettingController::*toggle)(bool)) {
        return BindValueChange(path, [self = SelfRef<UIGameSettingController>(), toggle](bool closeOn) {
            if (self) (self.Get()->*toggle)(closeOn);
        });
    };
    _toggleMusic = bind("Setting/Music", &UIGameSettingController::ToggleMisic);
    _toggleSound = bind("Setting/Sound", &UIGameSettingController::ToggleSound);
    _toggleNotification = bind("Setting/Notification", &UIGameSettingController::ToggleNotification);
    _goBindFacebook = GetItem("Setting/BtnFB/BindedState");
    _btnBindFacebook = GetItem<engine::Button>("Setting/BtnFB");
}

void UIGameSettingController::ShowBound(bool bound) {
    if (_goBindFacebook) _goBindFacebook->SetActive(bound);
    // A bound account shows the badge and disables the button; an unbound one does the reverse.
    if (_btnBindFacebook) _btnBindFacebook->SetInteractable(!bound);
}

// The silent setter matters because a normal change would run the toggle handlers, and the
// notification one would write the setting back through its hook.
void UIGameSettingController::SetTogglesSilently() {
    const AudioSubSystem* audio = AudioSubSystem::Instance;
    if (_toggleMusic && audio) _toggleMusic->SetIsOnWithoutNotify(audio->MusicClose());
    if (_toggleSound && audio) _toggleSound->SetIsOnWithoutNotify(audio->SoundClose());
    const auto& isOn = Global::Hooks().isNotificationOn;
    // The hook tells whether notifications are on, so its answer is negated: false from the hook
    // turns the toggle on. With no hook installed the toggle is off, which reads as notifications
    // enabled.
    if (_toggleNotification) _toggleNotification->SetIsOnWithoutNotify(isOn && !isOn());
}

void UIGameSettingController::ShowVersion() {
    if (_txtVersion) _txtVersion->SetText(VersionManager::Instance()->GetResDesplayVersion());
}

void UIGameSettingController::ListenToOthers() {
    const engine::Ref<UIGameSettingController> self = SelfRef<UIGameSettingController>();
    // The token is kept so that OnDestroy can remove exactly this listener.
    _redPointToken = RedPointStatus.Add(
        [self](bool status) {
            if (self) self->ChangeRedPointStatus(status);
        },
        self);
    const GlobalHooks& hooks = Global::Hooks();
    if (hooks.registerFacebookLogin) {
        // The window's address serves as the key of this registration, and OnDestroy passes the
        // same address to remove it. The callback itself goes through the Ref.
        hooks.registerFacebookLogin(this, [self](bool result) {
            if (self) self->FacebookLoginCallback(result);
        });
    }
    if (hooks.registerFacebookLogout) {
        hooks.registerFacebookLogout(this, [self](bool success) {
            if (self) self->FacebookLogOutCallback(success);
        });
    }
}

void UIGameSettingController::OnOpenWindow(const UIWindowArgs&) {
    BIGameEvent::SetData(BiEventHome::GAME_EVENT_SETTINGS_OPEN, BiEventHome::GAME_POSITION_NONE, "success",
                         "", "", "", 0, false);
    ShowPlayerId();
    RefreshContactUsRedPoint();
}

void UIGameSettingController::ShowPlayerId() {
    // An exception here is only logged, so OnOpenWindow still goes on to refresh the red point.
    // Whatever text was not yet set stays as it was.
    try {
        const auto account = MirelSDK::StorageManager::Instance()->GetStorage<MirelSDK::StorageCommon>();
        if (_txtPlayerId && account)
            _txtPlayerId->SetText(MirelSDK::Utils::PlayerIdToString(account->PlayerId()));
        if (_txtFb) _txtFb->SetText(LocaleConfigManager::Registered().GetLocalizedString(kFacebookLabel));
    } catch (const std::exception& error) {
        MirelSDK::DebugUtil::Log(std::string("此处有log: ") + error.what());
    }
}

void UIGameSettingController::OnFacebookButton() {
    const GlobalHooks& hooks = Global::Hooks();
    // The account is asked at each tap instead of trusting what the window shows, since the
    // binding can change while it is open.
    if (!MirelSDK::AccountManager::Instance()->HasBindFacebook())
        return UIInterface::Instance().ShowBindFaceBook();
    if (hooks.facebookLogout) hooks.facebookLogout();
}

void UIGameSettingController::OnContactUs() {
    // The support window is opened only with a network; offline, the player gets a message box
    // instead.
    if (MirelSDK::APIManager::Instance()->HasNetwork()) return UIInterface::Instance().ShowContactUS(false);
    Global::ShowMsgBox("&key.UI_NTWORKXNET_TItle", "&key.UI_NTWORKXNET_Content",
                       UIMsgBoxController::COMMON_BUTTON_OK, nullptr, true, nullptr, true);
}

void UIGameSettingController::ToggleMisic(bool closeOn) {
    AudioSubSystem* audio = AudioSubSystem::Instance;
    // A value that matches the current state ends here, so nothing is stored, no sound plays and
    // no request is sent.
    if (!audio || closeOn == audio->MusicClose()) return;
    // Three forms of one choice are kept in step: with closeOn true, MusicClose becomes true, the
    // music is disabled and "0" is stored.
    audio->MusicClose(closeOn);
    audio->SetMusicEnable(!closeOn);
    StoreSwitch("MusicState", closeOn);
    AfterAudioSwitch();
}

void UIGameSettingController::ToggleSound(bool closeOn) {
    AudioSubSystem* audio = AudioSubSystem::Instance;
    if (!audio || closeOn == audio->SoundClose()) return;
    audio->SoundClose(closeOn);
    audio->SetSoundEnable(!closeOn);
    StoreSwitch("SoundState", closeOn);
    AfterAudioSwitch();
}

void UIGameSettingController::StoreSwitch(const char* key, bool closeOn) {
    // The stored text has the opposite sense of the toggle: "1" means playing, "0" means silenced.
    engine::Prefs::SetString(key, closeOn ? "0" : "1");
    engine::Prefs::Save();
}

void UIGameSettingController::AfterAudioSwitch() {
    RefreshContactUsRedPoint();
    // Used without a null check, so this may be called only after the caller has tested the audio
    // system, as both audio toggles do.
    AudioSubSystem::Instance->PlaySound(kToggleSound, 1);
}

void UIGameSettingController::ToggleNotification(bool closeOn) {
    // Negated because the hook expects "enabled": switching the toggle on passes false. Without a
    // hook the tap changes nothing else.
    if (const auto& set = Global::Hooks().setNotification) set(!closeOn);
}

void UIGameSettingController::RefreshContactUsRedPoint() {
    // The answer comes later and sets the red point in either direction. The error handler is
    // empty on purpose of the display: a failed request leaves the point as it was.
    MirelSDK::APIManager::Instance()->Send<CCheckUserComplainMessage, SCheckUserComplainMessage>(
        CCheckUserComplainMessage(),
        [self = SelfRef<UIGameSettingController>()](const std::shared_ptr<SCheckUserComplainMessage>& reply) {
            if (self) self->ChangeRedPointStatus(reply->result());
        },
        [](ErrorCode, const std::string&, const std::shared_ptr<SCheckUserComplainMessage>&) {});
}

void UIGameSettingController::ChangeRedPointStatus(bool status) {
    if (_goContactUsRP) _goContactUsRP->SetActive(status);
}

void UIGameSettingController::FacebookLoginCallback(bool result) {
    // A failed login changes nothing, so the button stays usable for another try.
    if (result) ShowBound(true);
}

void UIGameSettingController::FacebookLogOutCallback(bool success) {
    if (!success) return;
    // The label is written again in the current language before the button is enabled for a new
    // binding.
    if (_txtFb) _txtFb->SetText(LocaleConfigManager::Registered().GetLocalizedString(kFacebookLabel));
    ShowBound(false);
}

void UIGameSettingController::OnDestroy() {
    // Without these removals the event and the hooks would keep entries for a destroyed window,
    // and the hooks' key would be a dead address.
    RedPointStatus.Remove(_redPointToken);
    const GlobalHooks& hooks = Global::Hooks();
    if (hooks.unRegisterFacebookLogin) hooks.unRegisterFacebookLogin(this);
    if (hooks.unRegisterFacebookLogout) hooks.unRegisterFacebookLogout(this);
}

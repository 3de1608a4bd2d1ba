#pragma once

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/window/UIWindowController.h"

// The settings window "UIGameSetting" (layer Tips): music, sounds and reminders on and off (a toggle on
// means switched off), the player id and resource version, Facebook bind or unbind, and the ways to the
// rate-us prompt and the support conversation, whose red point the server decides. It keeps no state of
// its own: everything shown is read from the audio, notification, account and version services.
class UIGameSettingController : public UIWindowController {
public:
    // Whether the contact-us red point shows.
    class RedPointStatusEvent : public engine::Event<bool> {};

    static constexpr const char* kWindowName = "UIGameSetting";
    static constexpr int kToggleSound = 100106;

    // Class-wide; each settings window listens while it exists.
    static inline RedPointStatusEvent RedPointStatus;

    void PrivateAwake() override;
    void OnOpenWindow(const UIWindowArgs& objs) override;

    void ToggleMisic(bool closeOn);
    void ToggleSound(bool closeOn);
    void ToggleNotification(bool closeOn);
    // Asks the server whether support has answered; a failed check keeps the red point as it is.
    void RefreshContactUsRedPoint();
    void ChangeRedPointStatus(bool status);
    void SetBtnState() { RefreshContactUsRedPoint(); }
    void FacebookLoginCallback(bool result);
    void FacebookLogOutCallback(bool success);

    engine::Ref<engine::Text> _txtFb;
    engine::Ref<engine::Text> _txtPlayerId;
    engine::Ref<engine::Text> _txtVersion;
    engine::Ref<engine::SceneObject> _goContactUsRP;
    engine::Ref<engine::SceneObject> _goBindFacebook;
    engine::Ref<engine::Button> _btnBindFacebook;
    engine::Ref<engine::Toggle> _toggleMusic;
    engine::Ref<engine::Toggle> _toggleSound;
    engine::Ref<engine::Toggle> _toggleNotification;

protected:
    void OnDestroy() override;

private:
    void BindControls();
    void ShowBound(bool bound);
    void SetTogglesSilently();
    void ShowVersion();
    void ListenToOthers();
    void ShowPlayerId();
    static void OnFacebookButton();
    static void OnContactUs();
    // Stores an audio switch ("1" on, "0" off) and writes the stored settings out.
    static void StoreSwitch(const char* key, bool closeOn);
    void AfterAudioSwitch();

    engine::EventToken _redPointToken;
};

ENGINE_REGISTER_COMPONENT(UIGameSettingController, "UIGameSettingController")

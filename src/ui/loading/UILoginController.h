#pragma once

#include <string>

#include "framework/IPrivacyResponsor.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"
#include "ui/window/UIWindowController.h"

// The login window "UILogin". Until the player has agreed to the privacy terms on this device, every
// opening shows the native privacy dialog, which answers this window's object by message; declining
// shows it again. Play logs in (device id or the stored Facebook account) behind the waiting overlay; a
// successful login, also one from a Facebook login, runs the game's login hooks, closes and destroys this
// window and starts the post-login loading screen in the same frame. The Facebook button shows only while
// the account is not bound to Facebook. Main thread only.
class UILoginController : public UIWindowController, public IPrivacyResponsor {
public:
    static constexpr const char* kShowPrivacyKey = "IsShowPrivacy";
    static constexpr const char* kObjectName = "UILogin(Clone)";

    engine::Ref<engine::Text> _txtEnter;
    engine::Ref<engine::Text> _txtFb;
    engine::Ref<engine::SceneObject> _goBtnFb;

    void PrivateAwake() override;
    void OnOpenWindow(const UIWindowArgs& objs) override;
    bool OnMessage(const std::string& method, const std::string& argument) override;

    void OnPrivacyAccepted(const std::string& message) override;
    void OnPrivacyRefused(const std::string& message);
    void BtnEnterClick();
    void LoginBack(bool result);
    void OpenLoadUI();
    void BtnFbClick();

protected:
    void OnDestroy() override;

private:
    void _ShowPrivacy();
    void _SetFbBtnState();
};

ENGINE_REGISTER_COMPONENT(UILoginController, "UILoginController")

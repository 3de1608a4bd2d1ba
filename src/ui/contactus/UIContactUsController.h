#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/scene/UISceneObjectWrapper.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "social/user_complain.pb.h"
#include "ui/window/UIWindowController.h"

// The support conversation "UIContactUs" (layer Tips): the player's messages and support's replies as
// chat bubbles in server order, and a field for a new message of up to 2,000 characters (UTF-16 units;
// characters outside the basic plane cannot be typed). Reading the conversation or sending a message
// clears the settings window's red point. Each request answers its own handler; a reply that comes after
// the window closed changes nothing.
class UIContactUsController : public UIWindowController {
public:
    // One chat bubble.
    class UITalkBubble : public UISceneObjectWrapper {
    public:
        UITalkBubble(engine::Ref<engine::SceneObject> root, std::shared_ptr<UserComplainMessage> message);

        std::shared_ptr<UserComplainMessage> ItemData;
        engine::Ref<engine::Text> MessageText;
        engine::Ref<engine::Text> Time;
    };

    static constexpr const char* kWindowName = "UIContactUs";
    static constexpr float kVisibleHeight = 372;
    static constexpr float kScrollSeconds = 0.4f;
    static constexpr float kSendWaitingSeconds = 10;

    // Opens the window; `auto_` tells analytics whether the game opened it by itself.
    static void Popup(bool auto_);
    static bool IsEmail(const std::string& text);

    void PrivateAwake() override;
    void OnOpenWindow(const UIWindowArgs& objs) override;
    bool OnBack() override;
    void Close() { CloseWindowWithinUIMgr(true); }

    bool isAuto = false;
    engine::Ref<engine::SceneObject> _goMyBubbleTemp;
    engine::Ref<engine::SceneObject> _goAnswerBubbleTemp;
    engine::Ref<engine::RectTransform> Content;
    engine::Ref<engine::InputField> _inputText;
    engine::Ref<engine::Text> _inputTextLength;
    static constexpr int MaxInputLength = 2000;
    std::vector<std::unique_ptr<UITalkBubble>> _bubbles;

private:
    void BindInput();
    void RefreshInputLength();
    void OnMessageList();
    void ClearBubbles();
    void AddBubble(const std::shared_ptr<UserComplainMessage>& message);
    void OnSend();
    void OnSent();
    void OnSendFailed();
    engine::Routine ScrollToEnd();
};

ENGINE_REGISTER_COMPONENT(UIContactUsController, "UIContactUsController")
ENGINE_TYPE_NAME(UIContactUsController::UITalkBubble, "UIContactUsController.UITalkBubble")

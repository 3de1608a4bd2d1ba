#pragma once

#include <string>

#include "framework/scene/UISceneObjectWrapper.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineHandle.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"
#include "ui/window/UIWindowController.h"

// The floating hints "UIPublicTextFly" (layer Effect): each hint is a copy of the hidden child
// "Animator" beside it. One window object shows at most kMaxHints; it closes with destroy 5 s after its
// last accepted hint, and the next hint makes a fresh window.
class UIPublicTextFlyController : public UIWindowController {
public:
    static constexpr const char* kWindowName = "UIPublicTextFly";
    static constexpr int kMaxHints = 10;
    static constexpr float kCloseDelay = 5;

    // One hint object: its text "TxtType" and its animator.
    class FlyText : public UISceneObjectWrapper {
    public:
        explicit FlyText(engine::Ref<engine::SceneObject> hint);

        // Shows the hint with `msg` localised, its flight played from the start.
        void Show(const std::string& msg);

        engine::Ref<engine::Text> _text;
        engine::Ref<engine::Animator> _anim;
    };

    engine::Ref<engine::SceneObject> _goTemplate;
    engine::RoutineHandle _coLateClose;
    int _curCount = 0;

    static void Popup(const std::string& msg);

    void PrivateAwake() override;

private:
    void AddHint(const std::string& msg);
    static engine::Routine LateClose(engine::Ref<UIPublicTextFlyController> self);
};

ENGINE_TYPE_NAME(UIPublicTextFlyController::FlyText, "UIPublicTextFlyController.FlyText")
ENGINE_REGISTER_COMPONENT(UIPublicTextFlyController, "UIPublicTextFlyController")

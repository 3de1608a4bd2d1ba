/*
 * Shows short floating hints by cloning a hidden template. Popup opens the window and hands the
 * message to AddHint, which also restarts the delayed close, so the window outlives its newest
 * hint.
 */
#include "ui/dialogs/UIPublicTextFlyController.h"

#include "assets/LocaleConfigManager.h"
#include "framework/SceneObjectFactory.h"
#include "platform/engine/Transform.h"
#include "ui/window/UIManager.h"

UIPublicTextFlyController::FlyText::FlyText(engine::Ref<engine::SceneObject> hint)
    : UISceneObjectWrapper(std::move(hint), this),
      _text(GetItem<engine::Text>("TxtType")),
      _anim(GetItem<engine::Animator>(GetSceneObject())) {}

void UIPublicTextFlyController::FlyText::Show(const std::string& msg) {
    GetSceneObject()->SetActive(true);
    if (_text) _text->SetText(LocaleConfigManager::Registered().GetLocalizedString(msg));
    // Playing the current state from time 0 restarts the flight without knowing the state's name.
    if (_anim) _anim->Play(_anim->CurrentStateName(), 0, 0);
}

void UIPublicTextFlyController::Popup(const std::string& msg) {
    const engine::Ref<UIPublicTextFlyController> window =
        UIManager::Instance()
            ->OpenWindow(kWindowName, UIWindowType::PopupTip, UIWindowLayer::Effect)
            .As<UIPublicTextFlyController>();
    if (window) window->AddHint(msg);
}

void UIPublicTextFlyController::PrivateAwake() {
    _goTemplate = GetItem("Animator");
    if (_goTemplate) _goTemplate->SetActive(false);
    _curCount = 0;
}

void UIPublicTextFlyController::AddHint(const std::string& msg) {
    // The count never falls within one window, so an eleventh hint is dropped and does not
    // postpone the close.
    if (_curCount >= kMaxHints || !_goTemplate) return;
    ++_curCount;
    const engine::Ref<engine::SceneObject> hint =
        SceneObjectFactory::Clone(_goTemplate, _goTemplate->GetTransform()->Parent()->GetSceneObject());
    if (hint) FlyText(hint).Show(msg);
    // Hints at 0 s and 3 s leave one timer, which closes the window at 8 s.
    StopRoutine(_coLateClose);
    _coLateClose = StartRoutine(LateClose(SelfRef<UIPublicTextFlyController>()));
}

engine::Routine UIPublicTextFlyController::LateClose(engine::Ref<UIPublicTextFlyController> self) {
    co_await engine::Seconds{kCloseDelay};
    // The window may have been closed by other means during the wait.
    if (self) self->CloseWindowWithinUIMgr(true);
}

#pragma once

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "ui/window/UIWindowArgs.h"
#include "ui/window/UIWindowLayer.h"
#include "ui/window/UIWindowType.h"

// The controller of one window, a component on the window's root object. When the object wakes, every
// text below it is localised and then PrivateAwake runs. The window manager shows it (OpenWindow, then
// OnOpenWindow with the opener's arguments) and closes it (OnCloseWindow first, then hides or destroys);
// a window closes itself through CloseWindowWithinUIMgr so that the manager's records stay right.
// Main thread only.
class UIWindow : public engine::Component {
public:
    using ObjectCallback = std::function<void(engine::Ref<engine::SceneObject>)>;

    std::string mWindowName;
    UIWindowType m_WindowType = UIWindowType::Normal;
    UIWindowLayer uiWindowLayer = UIWindowLayer::None;
    bool mIsOpen = false;

    const std::string& WindowName() const { return mWindowName; }
    // The controller's class name for log lines; given by UIRoot when it attaches the controller.
    const std::string& ControllerName() const { return _controllerName; }
    void SetControllerName(std::string name) { _controllerName = std::move(name); }

    // The hooks, in slot order. The default back plays the close click and closes with destroy.
    virtual bool OnBack();
    virtual void OnOpenWindow(const UIWindowArgs& objs) {}
    virtual void OnCloseWindow(bool destroy) {}
    virtual void OnReloadWindow() {}
    virtual void PrivateAwake() = 0;

    // Called by the window manager only.
    void OpenWindow(const UIWindowArgs& objs);
    void CloseWindow(bool destroy);
    void ReloadWindow();

    void ShowUI();
    void HideUI();
    void DestroyUI();
    bool CloseWindowWithinUIMgr(bool destroy);

    // The child at `path` ("A/B", inactive ones included) below `par`, or below the window's object when
    // `par` is null; null when none.
    engine::Ref<engine::SceneObject> FindObj(const std::string& path,
                                             const engine::Ref<engine::SceneObject>& par = {}) const;
    // Adds a click listener calling `action` with the child when the child at `target` has a button
    // (earlier listeners stay); logs and gives null when there is no such child.
    engine::Ref<engine::SceneObject> BindEvent(const std::string& target, ObjectCallback action,
                                               const engine::Ref<engine::SceneObject>& par = {});

protected:
    static constexpr int kCloseClickSound = 100107;

    void OnWake() override;

private:
    std::string _controllerName = "UIWindow";
};

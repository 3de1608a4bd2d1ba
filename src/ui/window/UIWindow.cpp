/*
 * Gives a window its life cycle: showing, hiding or destroying its object, each paired with a hook
 * for the derived class. Opening runs from UIManager into OpenWindow. Closing from inside the
 * window goes by name to UIManager, which calls back into CloseWindow and updates its records.
 * mIsOpen follows the show, hide and destroy steps.
 */
#include "ui/window/UIWindow.h"

#include "framework/AudioSubSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "ui/common/Global.h"
#include "ui/window/UIManager.h"

bool UIWindow::OnBack() {
    if (AudioSubSystem::Instance) AudioSubSystem::Instance->PlaySound(kCloseClickSound, 1.0f);
    // Destroys rather than hides, so the next opening creates the window afresh; the result is
    // false if the name is not cached.
    return UIManager::Instance()->CloseWindow(WindowName(), true);
}

void UIWindow::OpenWindow(const UIWindowArgs& objs) {
    ShowUI();
    // Runs with the object already active, but also when ShowUI found no object.
    OnOpenWindow(objs);
}

void UIWindow::CloseWindow(bool destroy) {
    // The hook comes first, while the window's controls still exist and have not been hidden by
    // this close.
    OnCloseWindow(destroy);
    if (destroy) {
        DestroyUI();
    } else {
        HideUI();
    }
}

// Does not pass through UIManager, so the window keeps its place in the layer and gets no
// arguments.
void UIWindow::ReloadWindow() {
    ShowUI();
    OnReloadWindow();
}

void UIWindow::ShowUI() {
    const engine::Ref<engine::SceneObject> object = GetSceneObject();
    if (!object) {
        // A gone window is not open, whatever showing it meant to do.
        mIsOpen = false;
        engine::Log::Error("UI已被销毁:" + WindowName());
        return;
    }
    mIsOpen = true;
    object->SetActive(true);
}

void UIWindow::HideUI() {
    mIsOpen = false;
    if (const engine::Ref<engine::SceneObject> object = GetSceneObject()) object->SetActive(false);
}

// Leaves UIManager's cache and lists alone; use CloseWindowWithinUIMgr to have those updated too.
void UIWindow::DestroyUI() {
    mIsOpen = false;
    if (const engine::Ref<engine::SceneObject> object = GetSceneObject()) engine::Destroy(object);
}

bool UIWindow::CloseWindowWithinUIMgr(bool destroy) {
    return UIManager::Instance()->CloseWindow(WindowName(), destroy);
}

engine::Ref<engine::SceneObject> UIWindow::FindObj(const std::string& path,
                                                   const engine::Ref<engine::SceneObject>& par) const {
    // Without a parent the path is searched from the window's own object.
    const engine::Ref<engine::SceneObject> root = par ? par : GetSceneObject();
    if (!root) return {};
    const engine::Ref<engine::Transform> found = root->GetTransform()->Find(path);
    return found ? found->GetSceneObject() : engine::Ref<engine::SceneObject>();
}

engine::Ref<engine::SceneObject> UIWindow::BindEvent(const std::string& target, ObjectCallback action,
                                                     const engine::Ref<engine::SceneObject>& par) {
    const engine::Ref<engine::SceneObject> child = FindObj(target, par);
    if (!child) {
        const engine::Ref<engine::SceneObject> own = GetSceneObject();
        engine::Log::Error("未找到　" + (own ? own->Name() : std::string()) + "/" + target);
        return {};
    }
    // A child without a Button is still returned, just with nothing bound and nothing logged.
    if (const engine::Ref<engine::Button> button = child->GetComponent<engine::Button>()) {
        button->onClick.Add(
            [child, action = std::move(action)] {
                // The callback receives the tapped object, so one action can serve several
                // buttons; an empty action makes the tap do nothing.
                if (action) action(child);
            },
            child);
    }
    return child;
}

void UIWindow::OnWake() {
    Global::SetLocal(GetSceneObject());
    // Comes after SetLocal, so what the derived class sets up here has the last word.
    PrivateAwake();
}

/*
 * Finds parts of a window by path and attaches click callbacks to its buttons. Lookups narrow from
 * key to object to component, each stage passing null on; in the GetItem forms the stage that
 * fails logs, and BindButton then adds a line of its own.
 */
#include "framework/scene/UISceneObjectWrapper.h"

UISceneObjectWrapper::UISceneObjectWrapper(engine::Ref<engine::SceneObject> sceneObject)
    : SceneObjectWrapper(std::move(sceneObject), this) {}

engine::Ref<engine::SceneObject> UISceneObjectWrapper::TryGetItem(const std::string& key) const {
    engine::Ref<engine::Transform> found = GetSceneObject()->GetTransform()->Find(key);
    return found ? found->GetSceneObject() : engine::Ref<engine::SceneObject>();
}

engine::Ref<engine::SceneObject> UISceneObjectWrapper::GetItem(const std::string& key) const {
    engine::Ref<engine::SceneObject> item = TryGetItem(key);
    if (!item) {
        engine::Log::Error("GetItem failed, window controller name : " + WrapperTypeName() +
                           ",  key = " + key);
    }
    return item;
}

void UISceneObjectWrapper::BindButton(const std::string& key, ButtonCallback callback) {
    engine::Ref<engine::Button> button = GetItem<engine::Button>(key);
    if (!button) {
        engine::Log::Error("BindButton failed, button key = " + key);
        return;
    }
    Bind(*button, std::move(callback));
}

void UISceneObjectWrapper::BindButton(ButtonCallback callback) {
    engine::Ref<engine::Button> button = GetItem<engine::Button>(GetSceneObject());
    // With a missing root the lookup is silent, so this line is the only log.
    if (!button) {
        engine::Log::Error("BindButton failed");
        return;
    }
    Bind(*button, std::move(callback));
}

void UISceneObjectWrapper::LogMissingComponent(const std::string& objectName,
                                               const std::string& componentType) const {
    engine::Log::Error("GetItem failed, window controller name : " + WrapperTypeName() +
                       ",  game object name = " + objectName + ", Component type:" + componentType);
}

void UISceneObjectWrapper::Bind(engine::Button& button, ButtonCallback callback) const {
    // Clearing first means that binding twice leaves one listener, not two. It happens even for an
    // empty callback, which thus unbinds the button.
    button.onClick.RemoveAll();
    const engine::Ref<engine::SceneObject> root = GetSceneObject();
    // The listener holds the root and the callback by value and not the wrapper, so it does not
    // itself need the wrapper to outlive it.
    button.onClick.Add(
        [root, callback = std::move(callback)] {
            if (callback) callback(root);
        },
        root);
}

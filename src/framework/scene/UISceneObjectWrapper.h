#pragma once

#include <functional>
#include <string>

#include "framework/scene/SceneObjectWrapper.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"

// The wrapper of window parts and list cells: finds descendants by path and binds buttons, logging the
// wrapper's type name and the key when something expected is absent. Derived classes pass `this` to the
// protected constructor, which finds their type name from it.
class UISceneObjectWrapper : public SceneObjectWrapper {
public:
    using ButtonCallback = std::function<void(engine::Ref<engine::SceneObject>)>;

    explicit UISceneObjectWrapper(engine::Ref<engine::SceneObject> sceneObject);

    // The descendant at `key` (child names separated by "/"), or null; no log. The root must be present
    // (engine::NullReference otherwise).
    engine::Ref<engine::SceneObject> TryGetItem(const std::string& key) const;
    // TryGetItem, logging "GetItem failed, ..." when nothing is there.
    engine::Ref<engine::SceneObject> GetItem(const std::string& key) const;

    template <class T>
    engine::Ref<T> GetItem(const std::string& key) const {
        return GetItem<T>(GetItem(key));
    }

    // Null without a log for a missing object; logs when the object has no T.
    template <class T>
    engine::Ref<T> GetItem(const engine::Ref<engine::SceneObject>& object) const {
        if (!object) return {};
        engine::Ref<T> component = TryGetItem<T>(object);
        if (!component) LogMissingComponent(object->Name(), engine::TypeName<T>());
        return component;
    }

    template <class T>
    engine::Ref<T> TryGetItem(const std::string& key) const {
        return TryGetItem<T>(TryGetItem(key));
    }

    template <class T>
    engine::Ref<T> TryGetItem(const engine::Ref<engine::SceneObject>& object) const {
        return object ? object->GetComponent<T>() : engine::Ref<T>();
    }

    // Replaces the code listeners of the button at `key` with one that calls `callback` with this
    // wrapper's root object (dropped when the root is destroyed).
    void BindButton(const std::string& key, ButtonCallback callback);
    // The same for the button on the root object itself.
    void BindButton(ButtonCallback callback);

protected:
    template <class Derived>
    UISceneObjectWrapper(engine::Ref<engine::SceneObject> sceneObject, const Derived* self)
        : SceneObjectWrapper(std::move(sceneObject), self) {}

private:
    void LogMissingComponent(const std::string& objectName, const std::string& componentType) const;
    void Bind(engine::Button& button, ButtonCallback callback) const;
};

ENGINE_TYPE_NAME(UISceneObjectWrapper, "UISceneObjectWrapper")

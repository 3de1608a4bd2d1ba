#pragma once

#include <functional>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeName.h"
#include "platform/ui/Toggle.h"
#include "ui/window/UIWindow.h"

// A window with logged child look-ups: a missing child or component is written to the error log with
// the controller's class name.
class UIWindowController : public UIWindow {
public:
    using ValueCallback = std::function<void(bool)>;

    engine::Ref<engine::SceneObject> GetItem(const std::string& key,
                                             const engine::Ref<engine::SceneObject>& parObj = {}) const;
    bool TryGetItem(const std::string& key, engine::Ref<engine::SceneObject>& go,
                    const engine::Ref<engine::SceneObject>& parObj = {}) const;

    template <class T>
    engine::Ref<T> GetItem(const std::string& key, const engine::Ref<engine::SceneObject>& parObj = {}) const {
        return GetItem<T>(GetItem(key, parObj));
    }
    // Null for a null object; logs when the object has no T.
    template <class T>
    engine::Ref<T> GetItem(const engine::Ref<engine::SceneObject>& go) const {
        if (!go) return {};
        engine::Ref<T> component = go->GetComponent<T>();
        if (!component) LogMissingComponent(go->Name(), engine::TypeName<T>());
        return component;
    }

    // The toggle at `key` with `onValueChanged` as its only value listener.
    engine::Ref<engine::Toggle> BindValueChange(const std::string& key, ValueCallback onValueChanged,
                                                const engine::Ref<engine::SceneObject>& parObj = {});

private:
    void LogMissingComponent(const std::string& objectName, const std::string& componentType) const;
};

/*
 * Forwards component access from a component to the SceneObjectComponentExtensions templates,
 * applied to its scene object.
 */
#pragma once

#include "framework/scene/SceneObjectComponentExtensions.h"
#include "platform/engine/Engine.h"

// The scene-object component access, reached from a component; a missing component gives null.
class Component_Extension {
public:
    template <class T>
    static engine::Ref<T> GetOrCreateComponent(const engine::Ref<engine::Component>& component) {
        // Tested first because the scene object is read through the component; nothing is created
        // in this case.
        if (!component) return {};
        return SceneObjectComponentExtensions::GetOrCreateComponent<T>(component->GetSceneObject());
    }

    template <class T>
    static engine::Ref<T> SafeGetComponent(const engine::Ref<engine::Component>& component) {
        if (!component) return {};
        return SceneObjectComponentExtensions::SafeGetComponent<T>(component->GetSceneObject());
    }
};

/*
 * Fetches components by type through a possibly missing object, either only looking or also adding
 * what is absent.
 */
#pragma once

#include "platform/engine/Engine.h"

// Null-safe component access on scene objects: a missing object gives null.
class SceneObjectComponentExtensions {
public:
    template <class T>
    static engine::Ref<T> GetOrCreateComponent(const engine::Ref<engine::SceneObject>& object) {
        if (!object) return {};
        // A component already there is returned, so repeated calls do not pile up duplicates.
        if (engine::Ref<T> component = object->GetComponent<T>()) return component;
        return object->AddComponent<T>();
    }

    template <class T>
    static engine::Ref<T> SafeGetComponent(const engine::Ref<engine::SceneObject>& object) {
        return object ? object->GetComponent<T>() : engine::Ref<T>();
    }
};

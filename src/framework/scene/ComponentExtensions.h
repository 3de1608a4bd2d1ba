#pragma once

#include "platform/engine/Engine.h"

// Adding and getting components through a behaviour component; a missing behaviour gives null.
class ComponentExtensions {
public:
    template <class T>
    static engine::Ref<T> AddComponent(const engine::Ref<engine::Component>& behaviour) {
        if (!behaviour) return {};
        return behaviour->GetSceneObject()->AddComponent<T>();
    }

    template <class T>
    static engine::Ref<T> GetComponent(const engine::Ref<engine::Component>& behaviour) {
        if (!behaviour) return {};
        return behaviour->GetSceneObject()->GetComponent<T>();
    }
};

#pragma once

#include <vector>

#include "platform/engine/Engine.h"

// The transforms, renderers and box colliders of a loaded model: one entry per object that has one
// (its first), in pre-order with children in index order.
class ComponentCollector {
public:
    explicit ComponentCollector(const engine::Ref<engine::SceneObject>& object);

    std::vector<engine::Ref<engine::Transform>> Transforms;
    std::vector<engine::Ref<engine::Renderer>> Renderers;
    engine::Ref<engine::Renderer> FirstRenderer;
    std::vector<engine::Ref<engine::BoxCollider>> BoxColliders;

    template <class T>
    static std::vector<engine::Ref<T>> CollectAll(const engine::Ref<engine::SceneObject>& object) {
        std::vector<engine::Ref<T>> list;
        Collect<T>(object->GetTransform(), list, true);
        return list;
    }

    template <class T>
    static void Collect(const engine::Ref<engine::Transform>& transform, std::vector<engine::Ref<T>>& list,
                        bool recursive) {
        if (engine::Ref<T> component = transform->GetSceneObject()->template GetComponent<T>()) {
            list.push_back(component);
        }
        if (!recursive) return;
        for (int i = 0; i < transform->ChildCount(); ++i) Collect<T>(transform->GetChild(i), list, true);
    }
};

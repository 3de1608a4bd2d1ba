/*
 * Finds children and components by path and switches objects on or off, with null passing through
 * each step. Callers can chain look-ups and test just the final result.
 */
#pragma once

#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

// Scene look-ups of the picker's parts, each tolerating a missing parent or child.
namespace PickerScene {

// The path is relative to the parent, with slashes between levels.
inline engine::Ref<engine::SceneObject> Child(const engine::Ref<engine::SceneObject>& parent,
                                              const std::string& path) {
    if (!parent) return {};
    const engine::Ref<engine::Transform> found = parent->GetTransform()->Find(path);
    return found ? found->GetSceneObject() : engine::Ref<engine::SceneObject>();
}

// Null means either that the child is missing or that it lacks the component.
template <class C>
engine::Ref<C> ChildComponent(const engine::Ref<engine::SceneObject>& parent, const std::string& path) {
    const engine::Ref<engine::SceneObject> child = Child(parent, path);
    return child ? child->GetComponent<C>() : engine::Ref<C>();
}

inline void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace PickerScene

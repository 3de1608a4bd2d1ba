#pragma once

#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace engine {

// Destroys a scene object (with its descendants), a component or another engine object at the end of
// the current frame; until then it stays usable. A Transform cannot be destroyed alone (error logged).
void Destroy(Ref<Object> object);
// The same, at once: OnDisable and OnDestroy run, routines stop and every Ref turns null.
void DestroyImmediate(Ref<Object> object);
// Keeps the root of `object`'s tree across scene loads.
void DontDestroyOnLoad(Ref<SceneObject> object);

// A deep copy of `original`'s tree (objects, flags, poses, copyable component data) at the scene root,
// named "<name>(Clone)", with the original's world pose; hooks of the copy run once it is complete.
// Null (error logged) when `original` is missing.
Ref<SceneObject> Instantiate(Ref<SceneObject> original);
// The same under `parent`: with worldPositionStays the copy keeps the original's world pose, else its
// local pose relative to `parent`.
Ref<SceneObject> Instantiate(Ref<SceneObject> original, Ref<Transform> parent, bool worldPositionStays);

// The first component of type T that is active and enabled, over every loaded object (kept ones too),
// in creation order.
template <class T>
Ref<T> FindFirstActive();

// Every live component of every loaded object, in creation order (for FindFirstActive and tools).
std::vector<Ref<Component>> AllLoadedComponents();

template <class T>
Ref<T> FindFirstActive() {
    for (const auto& component : AllLoadedComponents()) {
        Component* raw = component.Get();
        if (raw == nullptr || !raw->IsActiveAndEnabled()) continue;
        if (auto typed = component.template As<T>()) return typed;
    }
    return Ref<T>();
}

}  // namespace engine

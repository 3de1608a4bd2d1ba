#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

// Depth-first searches and walks over the descendants of an object (never the object itself), a child
// before its own children, children in index order, inactive ones included.
class SceneObjectVisitor {
public:
    using condition = std::function<bool(const engine::Ref<engine::SceneObject>&)>;

    // Null for a missing object or when nothing matches.
    static engine::Ref<engine::SceneObject> FindChildInCondition(
        const engine::Ref<engine::SceneObject>& object, const condition& test);
    static engine::Ref<engine::SceneObject> FindChild(const engine::Ref<engine::SceneObject>& object,
                                                      const std::string& name);
    // Appends every match (the walk goes on below a match); nothing for a missing object.
    static void FindChildrenInCondition(const engine::Ref<engine::SceneObject>& object,
                                        std::vector<engine::Ref<engine::SceneObject>>& list,
                                        const condition& test);
    static void FindChildren(const engine::Ref<engine::SceneObject>& object, const std::string& name,
                             std::vector<engine::Ref<engine::SceneObject>>& list);

    template <class T>
    static engine::Ref<T> FindComponentInChildren(const engine::Ref<engine::SceneObject>& object) {
        engine::Ref<T> found;
        FindChildInCondition(object, [&found](const engine::Ref<engine::SceneObject>& child) {
            found = child->GetComponent<T>();
            return static_cast<bool>(found);
        });
        return found;
    }

    // The object must be present (engine::NullReference otherwise).
    static void VisitChildren(const engine::Ref<engine::SceneObject>& object,
                              const std::function<void(const engine::Ref<engine::SceneObject>&)>& callback);
    // Destroys every direct child at the end of the frame. The object must be present.
    static void RemoveAllChildren(const engine::Ref<engine::SceneObject>& object);
};

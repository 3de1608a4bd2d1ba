#pragma once

namespace engine {

class Component;
class Transform;

// Told of the changes of the object tree as they happen (the UI's cached rectangles and layouts). Main
// thread.
class HierarchyObserver {
public:
    virtual ~HierarchyObserver() = default;

    // A child of `parent` was added, removed, reordered, activated or deactivated.
    virtual void ChildrenChanged(Transform& parent) = 0;
    // `moved` got a new parent.
    virtual void ParentChanged(Transform& moved) = 0;
    // `component` joined its object (before its hooks run), or is being destroyed alone, its object
    // living on.
    virtual void ComponentAttached(Component& component) = 0;
    virtual void ComponentDetached(Component& component) = 0;
};

}  // namespace engine

/*
 * Copies a scene object tree in two passes. CopyTree walks the original depth first, creating
 * objects and component clones and recording each original with its copy in remap_; RemapCopies
 * then passes that table to every clone. The second pass waits for the whole tree because a
 * component may refer to an object that is copied after it. Both remap_ and copies_ keep growing,
 * so one instance serves one Copy.
 */
#include "platform/engine/Instantiator.h"

#include "platform/engine/World.h"

namespace engine {

SceneObject& Instantiator::Copy(const SceneObject& original, Transform* parent, bool worldPositionStays) {
    // Built at the root even when a parent is given, so copying an object under its own descendant
    // does not add to the children being walked.
    SceneObject& copy = CopyTree(original, nullptr);
    copy.SetName(original.Name() + "(Clone)");
    RemapCopies();
    Transform& transform = copy.TransformRef();
    const Transform& source = original.TransformRef();
    if (parent == nullptr || worldPositionStays) {
        // The copy is still at the root, where local pose equals world pose, so the original's
        // world values go in as local ones. With a parent and worldPositionStays false, the local
        // pose set by CopyTree stands.
        transform.SetLocalPosition(source.Position());
        transform.SetLocalRotation(source.Rotation());
        transform.SetLocalScale(source.LossyScale());
    }
    if (parent != nullptr) transform.SetParent(Ref<Transform>::From(parent), worldPositionStays);
    // A move under the parent has refreshed the copy already.
    if (parent == nullptr || transform.ParentTransform() != parent) world_.Refresh(copy);
    return copy;
}

SceneObject& Instantiator::CopyTree(const SceneObject& original, Transform* parent) {
    SceneObject& copy = world_.CreateObject(original.Name(), parent);
    copy.SetActive(original.ActiveSelf());
    copy.SetLayer(original.Layer());
    copy.SetTag(original.Tag());
    copy.SetHideFromHierarchy(original.HideFromHierarchy());
    const Transform& source = original.TransformRef();
    Transform& transform = copy.TransformRef();
    transform.SetLocalPosition(source.LocalPosition());
    transform.SetLocalRotation(source.LocalRotation());
    transform.SetLocalScale(source.LocalScale());
    remap_.Add(original, copy.shared_from_this());
    remap_.Add(source, transform.shared_from_this());
    for (const auto& component : original.components_) {
        // The copy's own transform came with CreateObject and has its pose already, so cloning
        // this one would add a second.
        if (component.get() == &source || component->IsDestroyed()) continue;
        auto componentCopy = component->Clone();
        // A component whose Clone gives null is left out of the copy and of the remap table.
        if (!componentCopy) continue;
        world_.Attach(copy, componentCopy, false);
        remap_.Add(*component, componentCopy);
        copies_.push_back(componentCopy);
    }
    for (int child = 0; child < source.ChildCount(); ++child) {
        CopyTree(source.ChildTransform(child).ObjectRef(), &transform);
    }
    return copy;
}

void Instantiator::RemapCopies() {
    for (const auto& copy : copies_) {
        World::CallHook(*copy, "RemapRefs", [&] { copy->RemapRefs(remap_); });
    }
}

}  // namespace engine

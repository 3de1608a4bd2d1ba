/*
 * Implements scene objects on top of the current engine's World, which creates them and attaches
 * their components. Each object stores only its own active and kept flags; the effective state is
 * worked out along the transform chain when asked. On a destroyed object, SetActive, SetLayer and
 * adding a component throw NullReference, while ActiveInHierarchy and KeptAcrossLoads give false
 * and GetTransform gives null.
 */
#include "platform/engine/SceneObject.h"

#include <stdexcept>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace engine {

Ref<SceneObject> SceneObject::Create(std::string name) {
    SceneObject& object = Engine::Current().Objects().CreateObject(std::move(name));
    return Ref<SceneObject>::From(&object);
}

// A plain name is matched against every active object, root by root and parents before children;
// the first match wins. With a slash, the first part must name a root and the rest is looked up
// below it: "A/B/C" asks root A for "B/C". Inactive objects are not found either way.
Ref<SceneObject> SceneObject::Find(const std::string& name) {
    const auto slash = name.find('/');
    for (Transform* root : std::vector<Transform*>(Engine::Current().Objects().Roots())) {
        SceneObject& rootObject = *root->GetSceneObject();
        if (slash != std::string::npos) {
            if (rootObject.Name() != name.substr(0, slash)) continue;
            Ref<Transform> found = root->Find(name.substr(slash + 1));
            if (found && found->GetSceneObject()->ActiveInHierarchy()) return found->GetSceneObject();
            // Another root may carry the same name, so the search goes on after a miss.
            continue;
        }
        for (const SceneObject* object : rootObject.Subtree(false)) {
            if (object->Name() == name) return Ref<SceneObject>::From(const_cast<SceneObject*>(object));
        }
    }
    return Ref<SceneObject>();
}

SceneObject::SceneObject(std::string name) : Object(std::move(name)) {}

SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInHierarchy() const {
    if (IsDestroyed()) return false;
    // A destroyed ancestor ends the walk, as a handle to it reads as null.
    for (const Transform* transform = transform_; transform != nullptr && !transform->IsDestroyed();
         transform = transform->ParentTransform()) {
        // The walk starts at the object's own transform, so one inactive flag on it or on an
        // ancestor is enough.
        if (!transform->ObjectRef().activeSelf_) return false;
    }
    return true;
}

void SceneObject::SetActive(bool active) {
    ThrowIfDestroyed();
    if (activeSelf_ == active) return;
    // Stored before the observer and the world are told, so both see the new state. Setting the
    // same value again tells neither.
    activeSelf_ = active;
    World& world = Engine::Current().Objects();
    HierarchyObserver* observer = world.Observer();
    if (Transform* parent = transform_->Parent().Get(); observer != nullptr && parent != nullptr)
        observer->ChildrenChanged(*parent);
    world.Refresh(*this);
}

void SceneObject::SetLayer(int layer) {
    ThrowIfDestroyed();
    layer_ = layer;
}

bool SceneObject::KeptAcrossLoads() const {
    if (IsDestroyed()) return false;
    // The root's flag decides for the whole tree; a flag set on a child has no effect while it
    // sits under another root.
    return transform_->Root()->GetSceneObject()->keptAcrossLoads_;
}

Ref<Transform> SceneObject::GetTransform() const {
    if (IsDestroyed()) return Ref<Transform>();
    return Ref<Transform>::From(transform_);
}

Ref<Component> SceneObject::AddComponentByName(const std::string& className) {
    ThrowIfDestroyed();
    auto component = ComponentRegistry::Create(className);
    if (!component) {
        Log::Error("AddComponentByName: no component class named '" + className + "'");
        return Ref<Component>();
    }
    Attach(component);
    return Ref<Component>(component);
}

Ref<Component> SceneObject::AttachComponent(std::shared_ptr<Component> component) {
    // Null is tested first, so the owner check has a component to ask.
    if (!component || component->GetSceneObject())
        throw std::logic_error("AttachComponent needs a component that belongs to no object");
    Attach(component);
    return Ref<Component>(component);
}

std::vector<Ref<Component>> SceneObject::AllComponents() const {
    std::vector<Ref<Component>> all;
    CollectComponents(all);
    return all;
}

void SceneObject::SendMessage(const std::string& method, const std::string& argument) {
    // An inactive or destroyed object drops the message without the error for a missing receiver.
    if (!ActiveInHierarchy()) return;
    bool handled = false;
    // A handler may add or destroy components, so the loop walks a copy whose shared_ptrs keep
    // each one alive; those destroyed on the way are skipped.
    for (const auto& component : std::vector<std::shared_ptr<Component>>(components_)) {
        if (component->IsDestroyed()) continue;
        World::CallHook(*component, method.c_str(),
                        [&] { handled = component->OnMessage(method, argument) || handled; });
    }
    if (!handled) Log::Error("SendMessage " + method + " has no receiver on '" + Name() + "'");
}

void SceneObject::Attach(const std::shared_ptr<Component>& component) {
    ThrowIfDestroyed();
    Engine::Current().Objects().Attach(*this, component, true);
}

void SceneObject::ThrowIfDestroyed() const {
    if (IsDestroyed()) throw NullReference();
}

// Lists the object and its descendants depth first, parents before children, with a stack instead
// of recursion. An A with children B and C, where B holds D, gives A, B, D, C.
std::vector<const SceneObject*> SceneObject::Subtree(bool includeInactive) const {
    std::vector<const SceneObject*> tree;
    // Ancestors above the start are checked once here, so the loop needs only each object's own
    // flag.
    if (IsDestroyed() || (!includeInactive && !ActiveInHierarchy())) return tree;
    std::vector<const Transform*> pending{transform_};
    while (!pending.empty()) {
        const Transform* transform = pending.back();
        pending.pop_back();
        const SceneObject* object = transform->GetSceneObject().Get();
        // Skipping before the children are pushed leaves out the whole branch below an inactive
        // object.
        if (!includeInactive && !object->activeSelf_) continue;
        tree.push_back(object);
        // Pushed last to first, so that the stack gives them back in sibling order.
        for (int child = transform->ChildCount() - 1; child >= 0; --child)
            pending.push_back(transform->GetChild(child).Get());
    }
    return tree;
}

}  // namespace engine

/*
 * Owns the scene's objects and components and takes components through waking, enabling, frame
 * hooks and destruction. Creation and Attach fill the lists; Refresh then compares an object's
 * activity with the `woken_` and `running_` flags and calls the hooks that close the gap. The
 * frame passes go through ForEachRunning, which reads the same flags. Destruction sets
 * `destroying_`, runs the closing hooks, then marks the objects destroyed, and their list entries
 * stay until Compact. Since a hook may create, destroy or deactivate objects, flags change before
 * the hook runs.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "platform/engine/Engine.h"
#include "platform/engine/ExceptionText.h"
#include "platform/engine/Log.h"
#include "platform/engine/RoutineScheduler.h"

namespace engine {
namespace {

// Bounds the passes of teardown loops whose hooks may create or destroy more objects.
constexpr int kMaxTeardownPasses = 16;

// Callers run this first, so a call from another thread throws before a list is touched.
// `operation` opens the message: "Adding a component can only be called from the main thread".
void RequireMainThread(const char* operation) {
    if (!Engine::IsMainThread())
        throw std::logic_error(std::string(operation) + " can only be called from the main thread");
}

// `root` and its descendants in pre-order.
std::vector<std::shared_ptr<SceneObject>> TreeOf(SceneObject& root) {
    // Shared pointers keep the objects alive while a caller runs hooks over the list.
    std::vector<std::shared_ptr<SceneObject>> tree;
    std::vector<Transform*> pending{&root.TransformRef()};
    while (!pending.empty()) {
        Transform* transform = pending.back();
        pending.pop_back();
        tree.push_back(std::static_pointer_cast<SceneObject>(transform->ObjectRef().shared_from_this()));
        // Children are pushed last to first, so the first is popped next: a root with children A
        // and B, where A has a child C, gives root, A, C, B.
        for (int child = transform->ChildCount() - 1; child >= 0; --child)
            pending.push_back(&transform->ChildTransform(child));
    }
    return tree;
}

}  // namespace

World::~World() = default;

SceneObject& World::CreateObject(std::string name, Transform* parent) {
    RequireMainThread("Creating a scene object");
    std::shared_ptr<SceneObject> object(new SceneObject(std::move(name)));
    auto transform = std::make_shared<Transform>();
    object->transform_ = transform.get();
    objects_.push_back(object);
    // Hooks are held back until a later Refresh. The observer hears of the Transform here, before
    // it has a parent, and of the changed child list only once the link is made.
    Attach(*object, transform, false);
    transform->parent_ = parent;
    (parent != nullptr ? parent->children_ : roots_).push_back(transform.get());
    if (observer_ != nullptr && parent != nullptr) observer_->ChildrenChanged(*parent);
    return *object;
}

// Marks the root, because DestroySceneObjects reads the flag on roots alone; keeping a child
// therefore keeps its whole tree.
void World::KeepAcrossLoads(SceneObject& object) {
    object.TransformRef().Root()->GetSceneObject()->keptAcrossLoads_ = true;
}

void World::Attach(SceneObject& object, const std::shared_ptr<Component>& component, bool runHooks) {
    RequireMainThread("Adding a component");
    component->owner_ = &object;
    object.components_.push_back(component);
    components_.push_back(component);
    // Compares the exact type, so an instance of a class derived from Camera is not listed.
    if (typeid(*component) == typeid(Camera))
        cameras_.emplace_back(std::static_pointer_cast<Camera>(component));
    if (observer_ != nullptr) observer_->ComponentAttached(*component);
    if (runHooks) Refresh(*component);
}

void World::Refresh(SceneObject& object) {
    // Raising the counter tells an outer walk that its noted activity may be stale: if a hook
    // refreshes a tree during generation 5, the counter becomes 6 and the outer walk asks the
    // hierarchy again.
    const int generation = ++treeGeneration_;
    std::vector<std::pair<std::shared_ptr<SceneObject>, bool>> tree;  // pre-order, with the activity
    std::vector<std::pair<Transform*, bool>> pending{{&object.TransformRef(), object.ActiveInHierarchy()}};
    while (!pending.empty()) {
        const auto [transform, active] = pending.back();
        pending.pop_back();
        SceneObject& member = transform->ObjectRef();
        tree.emplace_back(std::static_pointer_cast<SceneObject>(member.shared_from_this()), active);
        for (int child = transform->ChildCount() - 1; child >= 0; --child) {
            Transform* childTransform = transform->children_[child];
            pending.emplace_back(childTransform, active && childTransform->ObjectRef().activeSelf_);
        }
    }
    std::vector<std::shared_ptr<Component>> components;  // a member's, as they were before its hooks ran
    for (const auto& [member, active] : tree) {
        if (member->IsDestroyed()) continue;
        // Hooks may add or remove components, so the loop runs over a copy; one added meanwhile is
        // not visited by this walk.
        components.assign(member->components_.begin(), member->components_.end());
        for (const auto& component : components) Refresh(*component, active, generation);
    }
}

void World::Refresh(Component& component) {
    if (component.owner_ == nullptr) return;
    Refresh(component, component.owner_->ActiveInHierarchy(), treeGeneration_);
}

bool World::ActiveSince(const SceneObject& object, bool active, int generation) const {
    return generation == treeGeneration_ ? active : object.ActiveInHierarchy();
}

// A disabled component of an active object still gets OnWake, but OnEnable waits until it is
// enabled.
void World::Refresh(Component& component, bool activeInHierarchy, int generation) {
    if (component.IsDestroyed() || component.destroying_ || component.owner_ == nullptr) return;
    SceneObject& object = *component.owner_;
    // A hook run by DestroyObject may ask for a refresh, which must not restart components that
    // were just stopped.
    if (object.destroying_) return;
    if (ActiveSince(object, activeInHierarchy, generation) && !component.woken_) {
        // Set before the hook, or a Refresh from inside OnWake would call OnWake again.
        component.woken_ = true;
        CallHook(component, "OnWake", [&] { component.OnWake(); });
        if (component.IsDestroyed() || component.destroying_) return;
    }
    // Asked a second time because OnWake may have deactivated the object.
    const bool active = ActiveSince(object, activeInHierarchy, generation);
    const bool shouldRun = active && component.enabled_;
    if (shouldRun && !component.running_) {
        component.running_ = true;
        CallHook(component, "OnEnable", [&] { component.OnEnable(); });
    } else if (!shouldRun && component.running_) {
        component.running_ = false;
        CallHook(component, "OnDisable", [&] { component.OnDisable(); });
    }
    // Tests the object's activity, not `shouldRun`: disabling a component leaves its routines
    // running, while deactivating its object stops them.
    if (!active) Engine::Current().Routines().StopAll(component);
}

void World::DestroyLater(Ref<Object> object) {
    RequireMainThread("Destroying an object");
    if (object) pendingDestroy_.push_back(std::move(object));
}

void World::DestroyNow(Object& object) {
    RequireMainThread("Destroying an object");
    if (object.IsDestroyed()) return;
    if (auto* sceneObject = dynamic_cast<SceneObject*>(&object)) {
        DestroyObject(*sceneObject);
    } else if (auto* transform = dynamic_cast<Transform*>(&object)) {
        Log::Error("Destroying the Transform of '" + transform->Name() +
                   "' is not permitted; destroy the scene object instead");
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        DestroyComponent(*component);
    } else {
        object.MarkDestroyed();
    }
}

void World::DestroyPending() {
    for (int pass = 0; pass < kMaxTeardownPasses && !pendingDestroy_.empty(); ++pass) {
        // Taking the list leaves an empty one for hooks that call DestroyLater. Their entries are
        // handled in the next pass, and those left after the last pass wait for the next call.
        const auto pending = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (const auto& object : pending) {
            if (Object* live = object.Get()) DestroyNow(*live);
        }
    }
    Compact();
}

void World::DestroySceneObjects() {
    // A copy, since DestroyObject takes each root out of `roots_` as it goes.
    const auto roots = roots_;
    for (Transform* root : roots) {
        SceneObject* object = root->GetSceneObject().Get();
        if (object != nullptr && !object->keptAcrossLoads_) DestroyObject(*object);
    }
    Compact();
}

void World::DestroyAll() {
    for (int pass = 0; pass < kMaxTeardownPasses && !roots_.empty(); ++pass) {
        const auto roots = roots_;
        for (Transform* root : roots) {
            if (SceneObject* object = root->GetSceneObject().Get()) DestroyObject(*object);
        }
    }
    // Objects that hooks kept creating through the last pass are released here without further
    // hooks.
    for (const auto& object : std::vector<std::shared_ptr<SceneObject>>(objects_)) Release(*object);
    roots_.clear();
    pendingDestroy_.clear();
    Compact();
}

const std::vector<Ref<Camera>>& World::Cameras() {
    // Destroyed cameras are dropped here, not in Compact, so the list can shrink on a call.
    std::erase_if(cameras_, [](const Ref<Camera>& camera) { return !camera; });
    return cameras_;
}

std::vector<Ref<Component>> World::Components() const {
    std::vector<Ref<Component>> live;
    live.reserve(components_.size());
    for (const auto& component : components_) {
        if (!component->IsDestroyed()) live.emplace_back(component);
    }
    return live;
}

void World::RunStarts() {
    ForEachRunning("OnStart", Component::kNoHook, [](Component& component) {
        if (component.started_) return;
        // Set before the hook, so an OnStart that throws is not tried again on the next pass.
        component.started_ = true;
        component.OnStart();
    });
}

void World::RunFixedFrame(float fixedDt) {
    // The final `true` makes a component that became active after RunStarts wait for its OnStart
    // before it gets frame hooks.
    ForEachRunning(
        "OnFixedFrame", Component::kFixedFrameHook,
        [fixedDt](Component& component) { component.OnFixedFrame(fixedDt); }, true);
}

void World::RunFrame(float dt) {
    ForEachRunning(
        "OnFrame", Component::kFrameHook, [dt](Component& component) { component.OnFrame(dt); }, true);
}

void World::RunLateFrame(float dt) {
    ForEachRunning(
        "OnLateFrame", Component::kLateFrameHook, [dt](Component& component) { component.OnLateFrame(dt); },
        true);
}

void World::ForEachRunning(const char* hookName, uint8_t hookBit, const std::function<void(Component&)>& hook,
                           bool startedOnly) {
    // Entries stay in place while the pass runs (Compact waits for its end); new ones come after `count`.
    ++passDepth_;
    // An index is used because a hook that attaches components may reallocate the list. With 5
    // entries at the start, two new ones land at 5 and 6 and are left out.
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component& component = *components_[i];
        // Tested at each turn, so a component that an earlier hook of this pass disabled or
        // destroyed is skipped.
        if (component.IsDestroyed() || !component.running_) continue;
        if ((startedOnly && !component.started_) || (component.unusedHooks_ & hookBit) != 0) continue;
        CallHook(component, hookName, [&] { hook(component); });
    }
    // A hook may start a nested pass; only the outermost one compacts.
    if (--passDepth_ == 0 && compactPending_) Compact();
}

void World::PostRender(SceneObject& cameraObject) {
    const auto components = cameraObject.components_;
    for (const auto& component : components) {
        if (component->IsDestroyed() || !component->running_) continue;
        CallHook(*component, "OnPostRender", [&] { component->OnPostRender(); });
    }
}

// An exception ends here, so the caller's loop goes on to the next component and the flags set
// before the call stay set.
void World::CallHook(Component& component, const char* hookName, const std::function<void()>& hook) {
    try {
        hook();
    } catch (...) {
        Log::Error(std::string("Exception in ") + hookName + " of '" + component.Name() +
                   "': " + ExceptionText());
    }
}

// Works in phases over the whole tree: OnDisable everywhere, then OnDestroy, then detaching and
// release. An OnDestroy hook can thus still reach the other members of the tree.
void World::DestroyObject(SceneObject& root) {
    if (root.IsDestroyed() || root.destroying_) return;
    const auto tree = TreeOf(root);
    // Marking the whole tree before the first hook makes a nested DestroyObject or Refresh on a
    // member return early.
    for (const auto& object : tree) object->destroying_ = true;
    for (const auto& object : tree) {
        for (const auto& component : std::vector<std::shared_ptr<Component>>(object->components_)) {
            if (!component->running_) continue;
            component->running_ = false;
            CallHook(*component, "OnDisable", [&] { component->OnDisable(); });
        }
    }
    for (const auto& object : tree) {
        for (const auto& component : std::vector<std::shared_ptr<Component>>(object->components_)) {
            component->destroying_ = true;
            Engine::Current().Routines().StopAll(*component);
            // A component that was never woken gets no OnDestroy.
            if (component->woken_) CallHook(*component, "OnDestroy", [&] { component->OnDestroy(); });
        }
    }
    Detach(root.TransformRef());
    // Walked again because hooks may have added children. The list is complete before the first
    // Release, which clears the `transform_` the walk depends on.
    const auto kept = TreeOf(root);
    for (const auto& object : kept) Release(*object);
    // What a hook moved out of the tree goes with it.
    for (const auto& object : tree) {
        if (object->IsDestroyed()) continue;
        Detach(object->TransformRef());
        for (const auto& moved : TreeOf(*object)) Release(*moved);
    }
}

void World::DestroyComponent(Component& component) {
    if (component.destroying_ || component.owner_ == nullptr) return;
    // Holds the component until the method ends, whatever the hooks and the erase below let go of.
    const auto keepAlive = component.shared_from_this();
    component.destroying_ = true;
    if (component.running_) {
        component.running_ = false;
        CallHook(component, "OnDisable", [&] { component.OnDisable(); });
    }
    Engine::Current().Routines().StopAll(component);
    if (component.woken_) CallHook(component, "OnDestroy", [&] { component.OnDestroy(); });
    if (observer_ != nullptr) observer_->ComponentDetached(component);
    std::erase_if(component.owner_->components_, [&](const auto& held) { return held.get() == &component; });
    component.owner_ = nullptr;
    component.MarkDestroyed();
}

void World::Detach(Transform& transform) {
    std::erase(transform.SiblingList(), &transform);
    // Told after the child list has changed, but before `parent_`, which names the parent to
    // report, is cleared.
    if (observer_ != nullptr && transform.parent_ != nullptr) observer_->ChildrenChanged(*transform.parent_);
    transform.parent_ = nullptr;
}

// Runs no hooks. The world's own list still holds the components until Compact, so a running pass
// can go on testing them.
void World::Release(SceneObject& object) {
    for (const auto& component : object.components_) {
        component->destroying_ = true;
        Engine::Current().Routines().StopAll(*component);
        component->MarkDestroyed();
        component->owner_ = nullptr;
    }
    object.MarkDestroyed();
    object.transform_ = nullptr;
    object.components_.clear();
}

void World::Compact() {
    // During a pass this only notes that work is due, since erasing would shift entries under the
    // index in ForEachRunning.
    compactPending_ = passDepth_ > 0;
    if (compactPending_) return;
    std::erase_if(objects_, [](const auto& object) { return object->IsDestroyed(); });
    std::erase_if(components_, [](const auto& component) { return component->IsDestroyed(); });
}

}  // namespace engine

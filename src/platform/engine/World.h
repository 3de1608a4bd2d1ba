#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/HierarchyObserver.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace engine {

class Camera;

// The engine's store of scene objects and components: creation, the activation rules that drive the
// component hooks, destruction, and the per-frame fan-out of hooks. Internal to the engine.
class World {
public:
    World() = default;
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // A new active object with its Transform, last child of `parent` (null: a root); no hooks run.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    void KeepAcrossLoads(SceneObject& object);
    // Adds `component` to `object`; hooks run at once when `runHooks` and the object is active.
    void Attach(SceneObject& object, const std::shared_ptr<Component>& component, bool runHooks);
    // Brings every component of `object`'s tree in line with its active and enabled state, running
    // OnWake, OnEnable and OnDisable as needed.
    void Refresh(SceneObject& object);
    void Refresh(Component& component);

    void DestroyLater(Ref<Object> object);
    void DestroyNow(Object& object);
    void DestroyPending();
    // Destroys every root not kept across loads.
    void DestroySceneObjects();
    // Destroys everything (kept objects too), with hooks.
    void DestroyAll();

    std::vector<Transform*>& Roots() { return roots_; }
    // Told of tree changes; null for none. It must outlive its registration.
    void SetObserver(HierarchyObserver* observer) { observer_ = observer; }
    HierarchyObserver* Observer() const { return observer_; }
    // Live components in creation order.
    std::vector<Ref<Component>> Components() const;
    // Live cameras in creation order.
    const std::vector<Ref<Camera>>& Cameras();

    void RunStarts();
    void RunFixedFrame(float fixedDt);
    void RunFrame(float dt);
    void RunLateFrame(float dt);
    // Calls `hook` on every active and enabled component (with startedOnly, only those whose OnStart has
    // run) that has not left the per-frame hook `hookBit` unused, in creation order; components added
    // meanwhile wait for the next pass.
    void ForEachRunning(const char* hookName, uint8_t hookBit, const std::function<void(Component&)>& hook,
                        bool startedOnly = false);
    // OnPostRender of the active and enabled components of a camera's object.
    void PostRender(SceneObject& cameraObject);

    // Runs one hook of `component`, logging what escapes it.
    static void CallHook(Component& component, const char* hookName, const std::function<void()>& hook);

private:
    // Brings `component` in line with the state of its object, active in the hierarchy as `active` says
    // unless a hook changed the tree since `generation`.
    void Refresh(Component& component, bool active, int generation);
    bool ActiveSince(const SceneObject& object, bool active, int generation) const;
    void DestroyObject(SceneObject& object);
    void DestroyComponent(Component& component);
    void Detach(Transform& transform);
    void Release(SceneObject& object);
    // Drops destroyed entries, or, while a pass walks the components, once it ends.
    void Compact();

    std::vector<std::shared_ptr<SceneObject>> objects_;
    std::vector<std::shared_ptr<Component>> components_;
    std::vector<Transform*> roots_;
    std::vector<Ref<Object>> pendingDestroy_;
    std::vector<Ref<Camera>> cameras_;
    HierarchyObserver* observer_ = nullptr;
    int treeGeneration_ = 0;  // counts the activity refreshes, so a walk sees a hook's change
    int passDepth_ = 0;
    bool compactPending_ = false;
};

}  // namespace engine

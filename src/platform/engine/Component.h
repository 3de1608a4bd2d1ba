#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RefRemap.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineHandle.h"

namespace engine {

class SceneObject;
class Transform;

// A behaviour attached to a scene object. Hooks run on the main thread, in this order:
// OnWake once, when the component is on an object active in the hierarchy (at AddComponent, or at the
// object's first activation); OnEnable whenever it becomes active and enabled; OnStart once, before its
// first OnFrame (at the start of the next frame); OnFixedFrame once per whole fixed step of the
// accumulated frame time, before OnFrame; OnFrame and OnLateFrame every frame while active and enabled;
// OnDisable when it stops being active and enabled; OnDestroy when destroyed, if it had woken. OnPause and
// OnFocus reach active and enabled components when the application pauses or loses focus; OnPostRender
// reaches the components of a camera's object after the camera renders; OnGui runs once per GUI event after
// the render step. An exception escaping a hook is logged as an error and the frame goes on.
class Component : public Object {
public:
    Component();
    ~Component() override;

    Ref<SceneObject> GetSceneObject() const;
    Ref<Transform> GetTransform() const;
    // The object without a handle, for the engine's per-frame loops; throws NullReference once destroyed.
    SceneObject& ObjectRef() const;
    const std::string& Name() const override;
    void SetName(std::string name) override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Starts `routine` on this component: it runs at once up to its first wait, then from the frame loop.
    // It stops when finished, stopped, or when this component is destroyed or its object deactivated.
    // On an inactive object nothing runs: an error is logged and an empty handle returned.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <class T>
    Ref<T> SelfRef() {
        return Ref<T>(std::dynamic_pointer_cast<T>(shared_from_this()));
    }

    // The copy Instantiate attaches to the copied object. The default gives a default-constructed
    // component of the registered type (nothing copied), or null (skipped) when unregistered. A copyable
    // class returns std::make_shared<Derived>(*this).
    virtual std::shared_ptr<Component> Clone() const;
    // Called on each copy once the whole tree is copied: map Ref members with `remap`.
    virtual void RemapRefs(const RefRemap& remap) {}
    // SceneObject::SendMessage: return true when `method` is handled.
    virtual bool OnMessage(const std::string& method, const std::string& argument) { return false; }

protected:
    // A copy belongs to no object yet and keeps only the enabled flag.
    Component(const Component& other);

    virtual void OnWake() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    // The per-frame hooks' defaults mark themselves unused, so the frame passes skip this component after.
    // The fixed-rate update, with Time::fixedDeltaTime.
    virtual void OnFixedFrame(float fixedDt) { unusedHooks_ |= kFixedFrameHook; }
    virtual void OnFrame(float dt) { unusedHooks_ |= kFrameHook; }
    virtual void OnLateFrame(float dt) { unusedHooks_ |= kLateFrameHook; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnPause(bool paused) {}
    virtual void OnFocus(bool focused) {}
    virtual void OnPostRender() {}
    // Once per GUI event of a frame, after the render step (see gui/ImmediateGui.h).
    virtual void OnGui() { unusedHooks_ |= kGuiHook; }

private:
    friend class World;
    friend class Engine;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool woken_ = false;
    bool running_ = false;  // OnEnable called without a matching OnDisable
    bool started_ = false;
    bool destroying_ = false;

    enum FrameHook : uint8_t {
        kNoHook = 0,
        kFixedFrameHook = 1,
        kFrameHook = 2,
        kLateFrameHook = 4,
        kGuiHook = 8
    };
    uint8_t unusedHooks_ = kNoHook;
};

}  // namespace engine

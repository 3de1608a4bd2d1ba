/*
 * Ties a component to its owning object and passes state changes on to the current engine's World
 * and RoutineScheduler. owner_ is a plain pointer and is null while the component is detached, so
 * the accessors check it along with IsDestroyed.
 */
#include "platform/engine/Component.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace engine {

Component::Component() = default;

// Owner, lifecycle flags and unused-hook marks keep their defaults, so a copy of a running
// component starts its own lifecycle.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Ref<SceneObject> Component::GetSceneObject() const {
    if (IsDestroyed()) return Ref<SceneObject>();
    return Ref<SceneObject>::From(owner_);
}

SceneObject& Component::ObjectRef() const {
    if (IsDestroyed() || owner_ == nullptr) throw NullReference();
    return *owner_;
}

Ref<Transform> Component::GetTransform() const {
    if (IsDestroyed() || owner_ == nullptr) return Ref<Transform>();
    return owner_->GetTransform();
}

// An attached component shares its object's name, so renaming it renames the object; its own name
// is used only while detached.
const std::string& Component::Name() const {
    return owner_ != nullptr ? owner_->Name() : Object::Name();
}

void Component::SetName(std::string name) {
    if (owner_ != nullptr) {
        owner_->SetName(std::move(name));
    } else {
        Object::SetName(std::move(name));
    }
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already updated here, so Refresh sees the new state. A detached component has
    // nothing to refresh.
    if (owner_ != nullptr && !IsDestroyed()) Engine::Current().Objects().Refresh(*this);
}

bool Component::IsActiveAndEnabled() const {
    return !IsDestroyed() && owner_ != nullptr && enabled_ && owner_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (IsDestroyed() || owner_ == nullptr) throw NullReference();
    if (!owner_->ActiveInHierarchy()) {
        Log::Error("Routine couldn't be started because the object '" + Name() + "' is inactive");
        return RoutineHandle();
    }
    return Engine::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    Engine::Current().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    Engine::Current().Routines().StopAll(*this);
}

std::shared_ptr<Component> Component::Clone() const {
    return ComponentRegistry::CreateSameType(*this);
}

}  // namespace engine

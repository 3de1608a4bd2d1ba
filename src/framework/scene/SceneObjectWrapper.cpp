/*
 * Wraps one scene object and forwards pose, hierarchy and state calls to it, tolerating its
 * absence. The pose getters and setters go through Present(), which looks the object up anew each
 * time, so a wrapper notices when its object is destroyed between calls. All constructors funnel
 * into the private one, which registers the class's name. The space argument chooses between local
 * values (Self) and world values; the setters by direction or heading write the world rotation.
 */
#include "framework/scene/SceneObjectWrapper.h"

#include "framework/scene/TransformUtil.h"
#include "framework/scene/WrapperTypeNames.h"
#include "framework/utils/LoggedCall.h"
#include "platform/ui/EulerAngles.h"

// `this` selects the protected template with Derived = SceneObjectWrapper, which supplies the type
// name and typeid for the private constructor.
SceneObjectWrapper::SceneObjectWrapper(engine::Ref<engine::SceneObject> sceneObject)
    : SceneObjectWrapper(std::move(sceneObject), this) {}

SceneObjectWrapper::SceneObjectWrapper(engine::Ref<engine::SceneObject> sceneObject,
                                       const std::string& typeName, const std::type_info& type)
    : _sceneObject(std::move(sceneObject)) {
    // The name comes in as an argument because typeid(*this) here would still name
    // SceneObjectWrapper, not the derived class.
    WrapperTypeNames::Register(type, typeName);
    if (!_sceneObject) engine::Log::Error(typeName + ": the wrapped scene object is null");
}

const std::string& SceneObjectWrapper::WrapperTypeName() const {
    return WrapperTypeNames::Of(typeid(*this));
}

// The pointer is for use within the current call only; holding it longer would skip the check that
// the object still exists.
engine::Transform* SceneObjectWrapper::Present() const {
    engine::SceneObject* object = _sceneObject.Get();
    return object ? &object->TransformRef() : nullptr;
}

std::string SceneObjectWrapper::Name() const {
    return _sceneObject ? _sceneObject->Name() : std::string();
}

void SceneObjectWrapper::SetName(const std::string& name) {
    if (_sceneObject) _sceneObject->SetName(name);
}

engine::Ref<engine::Transform> SceneObjectWrapper::Transform() const {
    return _sceneObject ? _sceneObject->GetTransform() : engine::Ref<engine::Transform>();
}

int SceneObjectWrapper::GetInstanceID() const {
    return _sceneObject ? _sceneObject->InstanceId() : 0;
}

bool SceneObjectWrapper::GetActive() const {
    return _sceneObject && _sceneObject->ActiveSelf();
}

void SceneObjectWrapper::SetActive(bool active) {
    if (_sceneObject) _sceneObject->SetActive(active);
}

glm::vec3 SceneObjectWrapper::GetPosition(Space relativeTo) const {
    engine::Transform* t = Present();
    if (!t) return {0, 0, 0};
    return relativeTo == Self ? t->LocalPosition() : t->Position();
}

void SceneObjectWrapper::SetPosition(const glm::vec3& position, Space relativeTo) {
    engine::Transform* t = Present();
    if (!t) return;
    if (relativeTo == Self) {
        t->SetLocalPosition(position);
    } else {
        t->SetPosition(position);
    }
}

glm::quat SceneObjectWrapper::GetRotation(Space relativeTo) const {
    engine::Transform* t = Present();
    // glm::quat takes w first, so this is the identity rotation.
    if (!t) return {1, 0, 0, 0};
    return relativeTo == Self ? t->LocalRotation() : t->Rotation();
}

void SceneObjectWrapper::SetRotation(const glm::quat& rotation, Space relativeTo) {
    LoggedCall("", [&] {
        engine::Transform* t = Present();
        if (!t) return;
        if (relativeTo == Self) {
            t->SetLocalRotation(rotation);
        } else {
            t->SetRotation(rotation);
        }
    });
}

void SceneObjectWrapper::SetRotation(const glm::vec3& direction, const glm::vec3& up) {
    glm::quat rotation;
    // ToRotation fails for a zero direction or up, and the object then keeps its present rotation;
    // the identity written to `rotation` is not applied.
    if (Present() && TransformUtil::ToRotation(direction, up, rotation)) Present()->SetRotation(rotation);
}

void SceneObjectWrapper::SetRotationH(const glm::vec3& direction) {
    glm::quat rotation;
    // A purely vertical direction has no heading, so (0, 5, 0) leaves the rotation as it was.
    if (Present() && TransformUtil::ToRotationH(direction, rotation)) Present()->SetRotation(rotation);
}

glm::vec3 SceneObjectWrapper::GetEulerAngles(Space relativeTo) const {
    if (!Present()) return {0, 0, 0};
    return engine::EulerAngles::FromQuaternion(GetRotation(relativeTo));
}

void SceneObjectWrapper::SetEulerAngles(const glm::vec3& degrees, Space relativeTo) {
    if (Present()) SetRotation(engine::EulerAngles::ToQuaternion(degrees), relativeTo);
}

glm::vec3 SceneObjectWrapper::GetRight() const {
    return Present() ? Present()->Right() : glm::vec3(0, 0, 0);
}

glm::vec3 SceneObjectWrapper::GetForward() const {
    return Present() ? Present()->Forward() : glm::vec3(0, 0, 0);
}

glm::vec3 SceneObjectWrapper::GetUp() const {
    return Present() ? Present()->Up() : glm::vec3(0, 0, 0);
}

float SceneObjectWrapper::GetAngleH() const {
    return Present() ? TransformUtil::GetAngleH(Present()->Rotation()) : 0.0f;
}

void SceneObjectWrapper::SetAngleH(float degrees) {
    // Replaces the whole world rotation, so any pitch or roll is lost as well. 90 turns forward
    // from +z to +x.
    if (Present()) Present()->SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
}

glm::vec3 SceneObjectWrapper::GetScale(Space relativeTo) const {
    engine::Transform* t = Present();
    if (!t) return {1, 1, 1};
    return relativeTo == Self ? t->LocalScale() : t->LossyScale();
}

void SceneObjectWrapper::SetScale(float scale) {
    if (scale > 0) SetScale(glm::vec3(scale, scale, scale), Self);
}

void SceneObjectWrapper::SetScale(const glm::vec3& scale, Space relativeTo) {
    LoggedCall("", [&] {
        engine::Transform* t = Present();
        // Written as a negated test so that a NaN component is refused as well as zero or negative
        // ones.
        if (!t || !(scale.x > 0 && scale.y > 0 && scale.z > 0)) return;
        engine::Ref<engine::Transform> parent = t->Parent();
        // At the scene root local and world scale are the same, so no division is needed.
        if (relativeTo == Self || !parent) {
            t->SetLocalScale(scale);
            return;
        }
        const glm::vec3 p = parent->LossyScale();
        // Dividing by the parent's scale makes the product come out as asked: world (2, 2, 2)
        // under a parent at (4, 4, 4) stores 0.5 per axis. A zero parent axis would divide by
        // zero, so such a call changes nothing.
        if (p.x > 0 && p.y > 0 && p.z > 0) t->SetLocalScale(scale / p);
    });
}

glm::mat4 SceneObjectWrapper::GetLocalToWorldMatrix() const {
    return Present() ? Present()->LocalToWorldMatrix() : glm::mat4(1);
}

glm::mat4 SceneObjectWrapper::GetWorldToLocalMatrix() const {
    return Present() ? Present()->WorldToLocalMatrix() : glm::mat4(1);
}

engine::Ref<engine::Transform> SceneObjectWrapper::GetParent() const {
    return Present() ? Present()->Parent() : engine::Ref<engine::Transform>();
}

void SceneObjectWrapper::SetParent(const engine::Ref<engine::Transform>& parent, bool worldPositionStays) {
    engine::Transform* t = Present();
    if (!t) return;
    t->SetParent(parent, worldPositionStays);
    // These writes settle the object on the parent whatever local pose it had before; with a null
    // parent that is the world origin.
    if (!worldPositionStays) {
        t->SetLocalPosition({0, 0, 0});
        t->SetLocalRotation({1, 0, 0, 0});
    }
}

int SceneObjectWrapper::GetChildCount() const {
    return Present() ? Present()->ChildCount() : 0;
}

void SceneObjectWrapper::AttachChild(const engine::Ref<engine::Transform>& child, const glm::vec3& position,
                                     const glm::quat& rotation, const glm::vec3& scale) {
    LoggedCall("", [&] {
        if (!child || !Present()) return;
        // The parent is set first because the three values that follow are relative to this
        // object. The scale is passed on as given, whereas the wrapper overload ignores one with a
        // component of zero or less.
        child->SetParent(Transform(), false);
        child->SetLocalPosition(position);
        child->SetLocalRotation(rotation);
        child->SetLocalScale(scale);
    });
}

void SceneObjectWrapper::AttachChild(SceneObjectWrapper* child, const glm::vec3& position,
                                     const glm::quat& rotation, const glm::vec3& scale) {
    LoggedCall("", [&] {
        if (!Present() || child == nullptr) return;
        // These are the wrapper's own setters, so a child whose object is missing is left alone,
        // and a scale that is not positive on every axis leaves the child's old scale.
        child->SetParent(Transform(), false);
        child->SetPosition(position, Self);
        child->SetRotation(rotation, Self);
        child->SetScale(scale, Self);
    });
}

void SceneObjectWrapper::DetachChild(const engine::Ref<engine::Transform>& child) {
    if (child) child->SetParent(engine::Ref<engine::Transform>(), true);
}

void SceneObjectWrapper::DetachChild(SceneObjectWrapper* child) {
    LoggedCall("", [&] {
        // A wrapper with a missing object yields a null transform, which the overload above
        // ignores.
        if (child != nullptr) DetachChild(child->Transform());
    });
}

void SceneObjectWrapper::SetLayer(int layer) {
    if (_sceneObject) _sceneObject->SetLayer(layer);
}

int SceneObjectWrapper::GetLayer() const {
    return _sceneObject ? _sceneObject->Layer() : 0;
}

glm::vec3 SceneObjectWrapper::TransformPoint(const glm::vec3& point) const {
    return _sceneObject->GetTransform()->TransformPoint(point);
}

glm::vec3 SceneObjectWrapper::TransformVector(const glm::vec3& vector) const {
    return _sceneObject->GetTransform()->TransformVector(vector);
}

glm::vec3 SceneObjectWrapper::InverseTransformPoint(const glm::vec3& point) const {
    return _sceneObject->GetTransform()->InverseTransformPoint(point);
}

glm::vec3 SceneObjectWrapper::InverseTransformVector(const glm::vec3& vector) const {
    return _sceneObject->GetTransform()->InverseTransformVector(vector);
}

#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <typeinfo>

#include "platform/engine/Engine.h"

// A null-safe handle on one scene object that it does not own. While the object is missing (null or
// destroyed) getters give a fixed neutral value and setters do nothing; only the four transform
// conversions throw engine::NullReference then. Main thread only.
class SceneObjectWrapper {
public:
    enum Space { World = 0, Self = 1 };

    // Logs an error when `sceneObject` is missing, and wraps it anyway.
    explicit SceneObjectWrapper(engine::Ref<engine::SceneObject> sceneObject);
    virtual ~SceneObjectWrapper() = default;

    // "" when missing.
    std::string Name() const;
    void SetName(const std::string& name);
    engine::Ref<engine::Transform> Transform() const;
    int GetInstanceID() const;
    bool GetActive() const;
    void SetActive(bool active);

    glm::vec3 GetPosition(Space relativeTo = World) const;
    void SetPosition(const glm::vec3& position, Space relativeTo = World);
    glm::quat GetRotation(Space relativeTo = World) const;
    void SetRotation(const glm::quat& rotation, Space relativeTo = World);
    void SetRotation(const glm::vec3& direction, const glm::vec3& up);
    void SetRotationH(const glm::vec3& direction);
    glm::vec3 GetEulerAngles(Space relativeTo = World) const;
    void SetEulerAngles(const glm::vec3& degrees, Space relativeTo = World);
    glm::vec3 GetRight() const;
    glm::vec3 GetForward() const;
    glm::vec3 GetUp() const;
    float GetAngleH() const;
    void SetAngleH(float degrees);
    glm::vec3 GetScale(Space relativeTo = World) const;
    // Nothing unless scale > 0; else the local scale (s, s, s).
    void SetScale(float scale);
    // Nothing unless every component is > 0; a world scale under a parent needs the parent's lossy
    // scale positive on every axis.
    void SetScale(const glm::vec3& scale, Space relativeTo = World);
    glm::mat4 GetLocalToWorldMatrix() const;
    glm::mat4 GetWorldToLocalMatrix() const;

    engine::Ref<engine::Transform> GetParent() const;
    // Without worldPositionStays the object then sits at the parent's origin, unrotated (scale kept).
    void SetParent(const engine::Ref<engine::Transform>& parent, bool worldPositionStays);
    int GetChildCount() const;
    void AttachChild(const engine::Ref<engine::Transform>& child, const glm::vec3& position = {0, 0, 0},
                     const glm::quat& rotation = {1, 0, 0, 0}, const glm::vec3& scale = {1, 1, 1});
    void AttachChild(SceneObjectWrapper* child, const glm::vec3& position = {0, 0, 0},
                     const glm::quat& rotation = {1, 0, 0, 0}, const glm::vec3& scale = {1, 1, 1});
    // Moves a present child to the scene root, keeping its world pose.
    void DetachChild(const engine::Ref<engine::Transform>& child);
    void DetachChild(SceneObjectWrapper* child);

    virtual void SetLayer(int layer);
    int GetLayer() const;

    // The wrapped reference as it is, missing or not.
    const engine::Ref<engine::SceneObject>& GetSceneObject() const { return _sceneObject; }

    // Throw engine::NullReference for a missing object.
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 TransformVector(const glm::vec3& vector) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformVector(const glm::vec3& vector) const;

    // The full type name of the most derived wrapper class, for log lines: the registered name of a
    // class whose constructor passed `this`, else its C++ name with "." between scopes (no anonymous
    // namespace). Not during construction, which sees only the class being constructed.
    const std::string& WrapperTypeName() const;

protected:
    // For derived classes, which pass `this`: the constructor's own log line then names the class whose
    // constructor passes it, by its registered name; later log lines name the most derived class anyway.
    template <class Derived>
    SceneObjectWrapper(engine::Ref<engine::SceneObject> sceneObject, const Derived* self)
        : SceneObjectWrapper(std::move(sceneObject), engine::TypeName<Derived>(), typeid(Derived)) {}

    // The transform while the object is present, else null.
    engine::Transform* Present() const;

private:
    SceneObjectWrapper(engine::Ref<engine::SceneObject> sceneObject, const std::string& typeName,
                       const std::type_info& type);

    engine::Ref<engine::SceneObject> _sceneObject;
};

ENGINE_TYPE_NAME(SceneObjectWrapper, "SceneObjectWrapper")

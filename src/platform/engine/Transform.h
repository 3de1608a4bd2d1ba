#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {

// Position, rotation and scale of a scene object, relative to its parent, and the ordered children.
//
// Coordinate convention (the one place it is written down): left-handed, +x right, +y up, +z forward.
// Rotations are glm quaternions (w, x, y, z) applied to column vectors; a positive angle about an axis
// turns clockwise when looking along the axis from its positive end, so angleAxis(90 degrees, +y) turns
// +z (forward) into +x (right). World pose = parent world pose * translate(local position) *
// rotate(local rotation) * scale(local scale).
class Transform : public Component {
public:
    Transform();

    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& position) { localPosition_ = position; }
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& rotation);
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& scale) { localScale_ = scale; }

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    // World scale as the product of the scales up the chain (exact without rotated, non-uniform parents).
    glm::vec3 LossyScale() const;

    Ref<Transform> Parent() const;
    // The parent and the children without handles, for the engine's per-frame loops.
    Transform* ParentTransform() const { return parent_; }
    Transform& ChildTransform(int index) const { return *children_.at(index); }
    // Moves this object under `parent` (null: the scene root) as its last child. With
    // worldPositionStays the world pose is kept, else the local pose. Making an object its own
    // ancestor is refused with an error.
    void SetParent(Ref<Transform> parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    // Null (with an error logged) when `index` is out of range.
    Ref<Transform> GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;
    // The descendant at a '/'-separated path of child names, inactive children included; the first child
    // of a name wins. "" is this transform. Null when no such child.
    Ref<Transform> Find(const std::string& path) const;
    Ref<Transform> Root() const;

    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 TransformVector(const glm::vec3& vector) const;
    glm::vec3 InverseTransformVector(const glm::vec3& vector) const;
    // Directions are rotated only (no scale).
    glm::vec3 TransformDirection(const glm::vec3& direction) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;
    glm::vec3 Forward() const;
    glm::vec3 Up() const;
    glm::vec3 Right() const;

    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;

private:
    friend class World;

    glm::mat4 LocalMatrix() const;
    // The parent's children, or the scene's roots.
    std::vector<Transform*>& SiblingList();

    glm::vec3 localPosition_{0, 0, 0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine

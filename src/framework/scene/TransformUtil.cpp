/*
 * Turns directions into rotations, reads a heading back out of a rotation and copies poses. The
 * two public builders reject zero-length input and hand the rest to LookRotation, which builds an
 * orthonormal basis and falls back to FromTo when forward and up are parallel.
 */
#include "framework/scene/TransformUtil.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "framework/Constants.h"

namespace {

float SquaredLength(const glm::vec3& v) {
    return glm::dot(v, v);
}

// The shortest rotation taking unit vector `from` to unit vector `to`.
glm::quat FromTo(const glm::vec3& from, const glm::vec3& to) {
    const float cosine = glm::dot(from, to);
    // For nearly opposite vectors both 1 + cosine and the cross product vanish, leaving nothing to
    // normalize, so a half turn about a perpendicular axis is used.
    if (cosine < -0.999999f) {
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), from);
        if (SquaredLength(axis) < 1e-12f) axis = glm::cross(glm::vec3(0, 1, 0), from);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const glm::vec3 axis = glm::cross(from, to);
    return glm::normalize(glm::quat(1 + cosine, axis.x, axis.y, axis.z));
}

}  // namespace

bool TransformUtil::ToRotationH(const glm::vec3& direction, glm::quat& rotation) {
    const glm::vec3 flat(direction.x, 0, direction.z);
    if (SquaredLength(flat) > Constants::DOUBLE_EPSILON) {
        rotation = LookRotation(glm::normalize(flat), glm::vec3(0, 1, 0));
        return true;
    }
    rotation = glm::quat(1, 0, 0, 0);
    return false;
}

bool TransformUtil::ToRotation(const glm::vec3& direction, const glm::vec3& up, glm::quat& rotation) {
    if (SquaredLength(direction) > Constants::DOUBLE_EPSILON &&
        SquaredLength(up) > Constants::DOUBLE_EPSILON) {
        rotation = LookRotation(direction, up);
        return true;
    }
    rotation = glm::quat(1, 0, 0, 0);
    return false;
}

float TransformUtil::GetAngleH(const glm::quat& rotation) {
    const glm::quat q = glm::normalize(rotation);
    // Rounding can leave w just past 1, and the root below would then give NaN.
    const float w = std::clamp(q.w, -1.0f, 1.0f);
    const float sine = std::sqrt(1 - w * w);
    if (sine < 1e-6f) return 0;
    const float angle = glm::degrees(2 * std::acos(w));
    // A quarter turn about +y gives 90 * 1, one about -y gives 90 * -1. The sign of the quaternion
    // matters: -q is the same rotation as q, yet 90 then reads as -270.
    return angle * (q.y / sine);
}

void TransformUtil::CopyTransform(const engine::Ref<engine::Transform>& source,
                                  const engine::Ref<engine::Transform>& target) {
    // The parent goes first, since the local values written at the end are relative to it.
    target->SetParent(source->Parent());
    target->SetPosition(source->Position());
    target->SetRotation(source->Rotation());
    target->SetLocalPosition(source->LocalPosition());
    target->SetLocalRotation(source->LocalRotation());
    target->SetLocalScale(source->LocalScale());
}

glm::quat TransformUtil::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const glm::vec3 z = glm::normalize(forward);
    const glm::vec3 side = glm::cross(up, z);
    if (SquaredLength(side) < 1e-12f) return FromTo(glm::vec3(0, 0, 1), z);
    const glm::vec3 x = glm::normalize(side);
    // y is rebuilt from z and x because `up` need not be at a right angle to forward. Forward (1,
    // 0, 0) with up (0, 1, 0) gives x = (0, 0, -1) and y = (0, 1, 0).
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

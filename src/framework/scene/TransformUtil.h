#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Engine.h"

// Rotations from directions, the heading of a rotation, copying a pose.
class TransformUtil {
public:
    // The look rotation towards `direction` flattened onto the ground (y = 0) with the world up; false,
    // with identity, when the flattened direction is zero.
    static bool ToRotationH(const glm::vec3& direction, glm::quat& rotation);
    // The look rotation towards `direction` with `up`; false, with identity, when either is zero.
    static bool ToRotation(const glm::vec3& direction, const glm::vec3& up, glm::quat& rotation);
    // The rotation's angle in degrees times the y component of its axis: the signed heading of a
    // rotation about the vertical axis.
    static float GetAngleH(const glm::quat& rotation);
    // Target takes source's parent, then its world position, world rotation, local position, local
    // rotation and local scale. Both must be present.
    static void CopyTransform(const engine::Ref<engine::Transform>& source,
                              const engine::Ref<engine::Transform>& target);

private:
    // The rotation whose forward (+z) is `forward` and whose up leans to `up` (a rotation from +z when
    // they are parallel).
    static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up);
};

ENGINE_TYPE_NAME(TransformUtil, "TransformUtil")

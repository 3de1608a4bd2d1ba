#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Euler angles in degrees, applied z first, then x, then y (rotation = Ry * Rx * Rz).
class EulerAngles {
public:
    static glm::quat ToQuaternion(const glm::vec3& degrees);
    // Each angle in [0, 360).
    static glm::vec3 FromQuaternion(const glm::quat& rotation);
};

}  // namespace engine

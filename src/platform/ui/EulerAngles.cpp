/*
 * Converts between Euler angles in degrees and quaternions. The way back may return a different
 * triple for the same rotation, because asin limits x to 90 degrees either way: (100, 0, 0) comes
 * back as about (80, 180, 180).
 */
#include "platform/ui/EulerAngles.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which the half-open range excludes.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

glm::quat EulerAngles::ToQuaternion(const glm::vec3& degrees) {
    const glm::quat x = glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
    const glm::quat y = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0));
    const glm::quat z = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
    // The rightmost factor turns first, so this order must match the extraction below.
    return y * x * z;
}

glm::vec3 EulerAngles::FromQuaternion(const glm::quat& rotation) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // m[column][row]
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sinX);
    float y;
    float z;
    // Near the poles the cosine of x vanishes, and with it the inputs that tell y and z apart.
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: the z turn folds into y.
        y = std::atan2(m[1][0] * sinX, m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace engine

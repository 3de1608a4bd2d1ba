#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace engine {

// A Catmull-Rom curve through waypoints (the ends continued by reflection), sampled `resolution` times per
// segment and walked at constant speed along the samples.
class CatmullRomPath {
public:
    static constexpr int kDefaultResolution = 10;

    // At least one waypoint.
    CatmullRomPath(const std::vector<glm::vec3>& waypoints, int resolution = kDefaultResolution);

    // The point at `t` (0 to 1) of the path's length; exactly the last waypoint at 1.
    glm::vec3 PointAt(float t) const;
    float Length() const { return lengths_.back(); }

private:
    std::vector<glm::vec3> samples_;
    std::vector<float> lengths_;  // cumulative length at each sample
};

}  // namespace engine

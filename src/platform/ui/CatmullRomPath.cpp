/*
 * Turns waypoints into a polyline once, in the constructor, with the running length stored beside
 * each sample. PointAt then searches those lengths, so equal steps of `t` cover equal distances
 * however unevenly the waypoints lie.
 */
#include "platform/ui/CatmullRomPath.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {
namespace {

// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the tangents.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                     float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

}  // namespace

CatmullRomPath::CatmullRomPath(const std::vector<glm::vec3>& waypoints, int resolution) {
    const int steps = std::max(1, resolution);
    samples_.push_back(waypoints.front());
    const size_t n = waypoints.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        const glm::vec3& p1 = waypoints[i];
        const glm::vec3& p2 = waypoints[i + 1];
        // An end segment lacks an outer neighbour, so one is mirrored: p1 = 0 and p2 = 4 give p0 =
        // -4.
        const glm::vec3 p0 = i > 0 ? waypoints[i - 1] : 2.0f * p1 - p2;
        const glm::vec3 p3 = i + 2 < n ? waypoints[i + 2] : 2.0f * p2 - p1;
        for (int s = 1; s <= steps; ++s) {
            // The waypoint itself is stored at the segment's end, so rounding in the polynomial
            // cannot shift it.
            samples_.push_back(s == steps ? p2 : CatmullRom(p0, p1, p2, p3, static_cast<float>(s) / steps));
        }
    }
    lengths_.push_back(0);
    for (size_t i = 1; i < samples_.size(); ++i) {
        lengths_.push_back(lengths_.back() + glm::distance(samples_[i - 1], samples_[i]));
    }
}

glm::vec3 CatmullRomPath::PointAt(float t) const {
    // A single waypoint, or waypoints that all coincide, has zero length and ends here.
    if (t >= 1 || Length() <= 0) return samples_.back();
    if (t <= 0) return samples_.front();
    const float distance = t * Length();
    // With lengths 0, 2, 6 and t = 0.5 the distance is 3: i is 2 and `within` is (3 - 2) / 4 =
    // 0.25.
    const auto after = std::upper_bound(lengths_.begin(), lengths_.end(), distance);
    const size_t i = static_cast<size_t>(after - lengths_.begin());
    if (i >= samples_.size()) return samples_.back();
    const float span = lengths_[i] - lengths_[i - 1];
    const float within = span > 0 ? (distance - lengths_[i - 1]) / span : 0;
    return samples_[i - 1] + (samples_[i] - samples_[i - 1]) * within;
}

}  // namespace engine

#pragma once

#include <glm/vec3.hpp>

namespace engine {

// An axis-aligned box kept as its centre and half size.
class Bounds {
public:
    Bounds() = default;
    Bounds(const glm::vec3& center, const glm::vec3& size) : m_Center(center), m_Extents(size * 0.5f) {}

    glm::vec3 center() const { return m_Center; }
    glm::vec3 extents() const { return m_Extents; }
    glm::vec3 size() const { return m_Extents * 2.0f; }
    glm::vec3 min() const { return m_Center - m_Extents; }
    glm::vec3 max() const { return m_Center + m_Extents; }

    bool operator==(const Bounds&) const = default;

private:
    friend struct BoundsParts;

    glm::vec3 m_Center{0, 0, 0};
    glm::vec3 m_Extents{0, 0, 0};
};

// Access to the stored parts for tools that show them by name.
struct BoundsParts {
    static glm::vec3& Center(Bounds& bounds) { return bounds.m_Center; }
    static glm::vec3& Extents(Bounds& bounds) { return bounds.m_Extents; }
};

}  // namespace engine

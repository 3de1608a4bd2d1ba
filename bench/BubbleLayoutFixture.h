#pragma once

// What the bubble layout benchmark and the layout tests share: a marker of a given size, and the
// layout's law over plain float arrays in the same single-precision order of operations (the
// benchmark's baseline and the tests' oracle).
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "screens/forcegraph/UIFDGNode.h"

// A marker whose size is given, as the screen's bubbles and marks take theirs from their rectangles.
class SizedMarker : public UIFDGNode {
public:
    SizedMarker(engine::Ref<engine::SceneObject> object, int id, UIFDGNodeType type, float size)
        : UIFDGNode(std::move(object), id, type), _size(size) {}
    float Size() const override { return _size; }

private:
    float _size;
};

namespace plainlayout {

struct Marker {
    float x;
    float y;
    float size;
    bool pinned;
};

struct Result {
    std::vector<float> x;
    std::vector<float> y;
    // Steps run: the first whose energy is below the threshold, or the forced 50th.
    int steps = 0;
};

inline float Length(float x, float y) {
    const float squares = x * x + y * y;
    return static_cast<float>(std::sqrt(static_cast<double>(squares)));
}

inline Result Run(const std::vector<Marker>& markers) {
    constexpr float kRepulsion = 900000.0f;
    constexpr float kDamping = 0.2f;
    constexpr float kThreshold = 0.1f;
    constexpr float kMass = 3.0f;
    constexpr float kStep = 0.03f;
    constexpr int kMaxSteps = 50;
    const std::size_t n = markers.size();
    Result result;
    std::vector<float> vx(n, 0), vy(n, 0), ax(n, 0), ay(n, 0);
    for (const Marker& marker : markers) {
        result.x.push_back(marker.x);
        result.y.push_back(marker.y);
    }
    std::vector<float>& x = result.x;
    std::vector<float>& y = result.y;
    const auto push = [&](std::size_t i, float ux, float uy, float divisor) {
        ax[i] += ux * kRepulsion / divisor / kMass;
        ay[i] += uy * kRepulsion / divisor / kMass;
    };
    while (result.steps < kMaxSteps) {
        ++result.steps;
        for (std::size_t a = 0; a < n; ++a) {
            for (std::size_t b = 0; b < n; ++b) {
                const float dx = x[a] - x[b];
                const float dy = y[a] - y[b];
                const float magnitude = Length(dx, dy);
                const float distance = magnitude + 0.1f;
                if ((markers[a].size + markers[b].size) * 0.5f < distance || magnitude == 0) continue;
                const float ux = dx / magnitude;
                const float uy = dy / magnitude;
                // Zero forces on pinned markers change nothing and are left out.
                if (markers[a].pinned && markers[b].pinned) continue;
                if (markers[a].pinned) {
                    push(b, ux, uy, -distance);
                } else if (markers[b].pinned) {
                    push(a, ux, uy, distance);
                } else {
                    push(a, ux, uy, distance * 0.5f);
                    push(b, ux, uy, distance * -0.5f);
                }
            }
        }
        float energy = 0;
        for (std::size_t i = 0; i < n; ++i) {
            vx[i] = (vx[i] + ax[i] * kStep) * kDamping;
            vy[i] = (vy[i] + ay[i] * kStep) * kDamping;
            ax[i] = 0;
            ay[i] = 0;
            x[i] += vx[i] * kStep;
            y[i] += vy[i] * kStep;
            const float speed = Length(vx[i], vy[i]);
            energy += 0.5f * kMass * speed * speed;
        }
        if (energy < kThreshold) break;
    }
    return result;
}

}  // namespace plainlayout

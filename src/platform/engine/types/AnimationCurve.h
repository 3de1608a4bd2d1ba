/*
 * Holds a curve's time and value keys exactly in the order given, without sorting or checking
 * them, and offers them read-only; no value between keys is computed here.
 */
#pragma once

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;

    bool operator==(const Keyframe&) const = default;
};

// A curve given by its keys over time.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {}
    virtual ~AnimationCurve() = default;

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine

#pragma once

#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Tween.h"

namespace engine {

// The running tweens of one engine, in the order started.
class TweenRunner {
public:
    void Add(const TweenHandle& tween) { tweens_.push_back(tween); }
    // Advances every tween started before this call; an exception from one is logged and ends it.
    void Step(float dt);
    // Kills the tweens of `target`; returns how many.
    int Kill(const Ref<Object>& target, bool complete);
    int ActiveCount() const;

private:
    std::vector<TweenHandle> tweens_;
};

}  // namespace engine

/*
 * Steps and kills a shared list of tweens, dropping finished ones after each pass.
 */
#include "platform/ui/TweenRunner.h"

#include <algorithm>

#include "platform/engine/ExceptionText.h"
#include "platform/engine/Log.h"

namespace engine {

void TweenRunner::Step(float dt) {
    // Callbacks may add tweens or kill others, which changes tweens_ and would invalidate a loop
    // over it. The copied handles also keep each tween alive through its own step.
    const std::vector<TweenHandle> running = tweens_;
    for (const TweenHandle& tween : running) {
        try {
            tween->Advance(dt);
        } catch (...) {
            Log::Error("Exception in a tween: " + ExceptionText());
            tween->Kill();
        }
    }
    std::erase_if(tweens_, [](const TweenHandle& tween) { return !tween->IsActive(); });
}

int TweenRunner::Kill(const Ref<Object>& target, bool complete) {
    int killed = 0;
    for (const TweenHandle& tween : std::vector<TweenHandle>(tweens_)) {
        // Checked again for each one, as an earlier completion callback may already have ended it.
        if (tween->IsActive() && tween->Target() == target) {
            tween->Kill(complete);
            ++killed;
        }
    }
    std::erase_if(tweens_, [](const TweenHandle& tween) { return !tween->IsActive(); });
    return killed;
}

int TweenRunner::ActiveCount() const {
    return static_cast<int>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const TweenHandle& t) { return t->IsActive(); }));
}

}  // namespace engine

#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Ease.h"

namespace engine {

// One running animation of a value, stepped by the frame clock (scaled time) after the frame's late
// update. Start values are read when the tween starts (after its delay). It ends exactly at its end value
// and then calls its completion once; it stops silently when its target is destroyed or it is killed.
// Made by Tweens (Tweens.h).
class Tween {
public:
    // Reads the start values and returns the function that applies eased progress (0 to 1).
    using Startup = std::function<std::function<void(float)>()>;

    Tween(Ref<Object> target, float duration, Startup startup);

    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    Tween& OnComplete(std::function<void()> callback);

    // Stops the tween; with `complete`, first jumps to the end and calls the completion.
    void Kill(bool complete = false);
    // Running or waiting for its delay.
    bool IsActive() const { return !finished_; }
    bool IsComplete() const { return completed_; }
    float Duration() const { return duration_; }
    const Ref<Object>& Target() const { return target_; }

    // Advances by `dt` seconds; false once the tween is over.
    bool Advance(float dt);

private:
    void Start();
    void Complete();

    Ref<Object> target_;
    float duration_;
    float delay_ = 0;
    Ease ease_ = Ease::OutQuad;
    Startup startup_;
    std::function<void(float)> apply_;
    std::function<void()> onComplete_;
    double waited_ = 0;
    double elapsed_ = 0;
    bool finished_ = false;
    bool completed_ = false;
};

using TweenHandle = std::shared_ptr<Tween>;

}  // namespace engine

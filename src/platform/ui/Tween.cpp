/*
 * Steps one animation through delay, start, progress and completion. Advance drives it; Kill can
 * end it at any stage.
 */
#include "platform/ui/Tween.h"

#include "platform/ui/Easing.h"

namespace engine {
namespace {

// Frame times summed in float may fall short of the duration by rounding.
constexpr double kEndTolerance = 1e-6;

}  // namespace

Tween::Tween(Ref<Object> target, float duration, Startup startup)
    : target_(std::move(target)), duration_(duration < 0 ? 0 : duration), startup_(std::move(startup)) {}

Tween& Tween::SetDelay(float seconds) {
    delay_ = seconds;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (finished_) return;
    if (complete && target_) {
        // A tween killed during its delay has no apply function yet, and Complete needs one.
        Start();
        Complete();
        return;
    }
    finished_ = true;
}

bool Tween::Advance(float dt) {
    if (finished_) return false;
    if (!target_) {
        finished_ = true;
        return false;
    }
    double step = dt;
    if (waited_ < delay_) {
        waited_ += step;
        if (waited_ < delay_) return true;
        // Time beyond the delay counts towards the animation: with a delay of 0.5, 0.4 waited and
        // a step of 0.2, 0.1 is carried over.
        step = waited_ - delay_;
    }
    Start();
    elapsed_ += step;
    // A zero duration always ends here, so the division below never sees it.
    if (elapsed_ + kEndTolerance >= duration_) {
        Complete();
        return false;
    }
    apply_(Easing::Evaluate(ease_, static_cast<float>(elapsed_ / duration_)));
    return true;
}

void Tween::Start() {
    if (!apply_) apply_ = startup_();
}

void Tween::Complete() {
    // Set before the callbacks, so a Kill from inside them returns at once instead of completing
    // twice.
    finished_ = true;
    apply_(1);
    completed_ = true;
    if (onComplete_) onComplete_();
}

}  // namespace engine

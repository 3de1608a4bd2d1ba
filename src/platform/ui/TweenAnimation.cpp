/*
 * Plays a configured tween on its own object and can replay it from the same starting point.
 */
#include "platform/ui/TweenAnimation.h"

#include "platform/engine/Transform.h"
#include "platform/ui/Tweens.h"

namespace engine {

void TweenAnimation::Restart() {
    // Otherwise the old tween would go on writing to the same transform.
    if (tween_) tween_->Kill();
    // Captured only once; on a replay the current value may be anywhere along the animation.
    if (!hasStartValue_) {
        startValue_ = Current();
        hasStartValue_ = true;
    }
    // Must come before the tween starts, since it reads its start value from the transform, and
    // only after the delay.
    Apply(startValue_);
    Ref<Transform> transform = GetTransform();
    tween_ = kind == Kind::Scale ? Tweens::Scale(transform, endValue, duration)
                                 : Tweens::LocalMove(transform, endValue, duration);
    tween_->SetDelay(delay).SetEase(ease);
}

void TweenAnimation::OnStart() {
    if (autoPlay) Restart();
}

void TweenAnimation::OnDestroy() {
    if (tween_) tween_->Kill();
}

glm::vec3 TweenAnimation::Current() const {
    Ref<Transform> transform = GetTransform();
    return kind == Kind::Scale ? transform->LocalScale() : transform->LocalPosition();
}

void TweenAnimation::Apply(const glm::vec3& value) const {
    Ref<Transform> transform = GetTransform();
    if (kind == Kind::Scale) {
        transform->SetLocalScale(value);
    } else {
        transform->SetLocalPosition(value);
    }
}

}  // namespace engine

/*
 * Builds tweens for transforms and hands them to the runtime's runner. Each builder passes Start a
 * function that, once the tween begins, reads the current value and returns a second function that
 * writes the value for a given progress. Work done in the outer function therefore happens once,
 * after any delay, and work in the inner one at every step.
 */
#include "platform/ui/Tweens.h"

#include <glm/common.hpp>
#include <memory>

#include "platform/ui/UIRuntime.h"

namespace engine {

TweenHandle Tweens::LocalMove(const Ref<Transform>& target, const glm::vec3& to, float duration) {
    return Start(target, duration, [target, to] {
        const glm::vec3 from = target->LocalPosition();
        return [target, from, to](float t) { target->SetLocalPosition(glm::mix(from, to, t)); };
    });
}

TweenHandle Tweens::LocalMoveAxis(const Ref<Transform>& target, int axis, float to, float duration) {
    return Start(target, duration, [target, axis, to] {
        const float from = target->LocalPosition()[axis];
        return [target, axis, from, to](float t) {
            // Read afresh at each step and changed on one axis only, so tweens on X and Y can run
            // together on one transform without undoing each other.
            glm::vec3 position = target->LocalPosition();
            // From 2 to 10, a progress of 0.25 gives 2 + 8 * 0.25 = 4.
            position[axis] = from + (to - from) * t;
            target->SetLocalPosition(position);
        };
    });
}

TweenHandle Tweens::LocalMoveX(const Ref<Transform>& target, float to, float duration) {
    return LocalMoveAxis(target, 0, to, duration);
}

TweenHandle Tweens::LocalMoveY(const Ref<Transform>& target, float to, float duration) {
    return LocalMoveAxis(target, 1, to, duration);
}

TweenHandle Tweens::LocalMoveZ(const Ref<Transform>& target, float to, float duration) {
    return LocalMoveAxis(target, 2, to, duration);
}

TweenHandle Tweens::Scale(const Ref<Transform>& target, const glm::vec3& to, float duration) {
    return Start(target, duration, [target, to] {
        const glm::vec3 from = target->LocalScale();
        return [target, from, to](float t) { target->SetLocalScale(glm::mix(from, to, t)); };
    });
}

TweenHandle Tweens::Scale(const Ref<Transform>& target, float to, float duration) {
    return Scale(target, glm::vec3(to, to, to), duration);
}

TweenHandle Tweens::LocalPath(const Ref<Transform>& target, const std::vector<glm::vec3>& waypoints,
                              float duration, int resolution) {
    return Start(target, duration, [target, waypoints, resolution] {
        // The current position becomes the first point, so the path sets out from where the object
        // is rather than from the first waypoint.
        std::vector<glm::vec3> points{target->LocalPosition()};
        points.insert(points.end(), waypoints.begin(), waypoints.end());
        // Shared, so copying the returned function does not copy the path.
        auto path = std::make_shared<CatmullRomPath>(points, resolution);
        return [target, path](float t) { target->SetLocalPosition(path->PointAt(t)); };
    });
}

int Tweens::Kill(const Ref<Object>& target, bool complete) {
    // Existing rather than Current: with no runtime there are no tweens to kill, and the answer is
    // 0.
    UIRuntime* runtime = UIRuntime::Existing();
    return runtime ? runtime->tweens.Kill(target, complete) : 0;
}

int Tweens::ActiveCount() {
    UIRuntime* runtime = UIRuntime::Existing();
    return runtime ? runtime->tweens.ActiveCount() : 0;
}

TweenHandle Tweens::Start(const Ref<Transform>& target, float duration, Tween::Startup startup) {
    auto tween = std::make_shared<Tween>(target, duration, std::move(startup));
    if (!target) {
        // A null target yields a finished tween instead of a null handle, so callers can still
        // chain SetDelay or SetEase. It never reaches the runner.
        tween->Kill();
        return tween;
    }
    // The runner and the caller hold the same tween, so a delay, ease or callback set after this
    // returns still takes effect.
    UIRuntime::Current().tweens.Add(tween);
    return tween;
}

}  // namespace engine

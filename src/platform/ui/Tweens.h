#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/ui/CatmullRomPath.h"
#include "platform/ui/Tween.h"

namespace engine {

// Starts tweens on transforms. Each returns the running tween, to chain SetDelay, SetEase (OutQuad by
// default) and OnComplete; a missing target gives a tween that is already over.
class Tweens {
public:
    static TweenHandle LocalMove(const Ref<Transform>& target, const glm::vec3& to, float duration);
    // One axis (0 x, 1 y, 2 z) of the local position.
    static TweenHandle LocalMoveAxis(const Ref<Transform>& target, int axis, float to, float duration);
    static TweenHandle LocalMoveX(const Ref<Transform>& target, float to, float duration);
    static TweenHandle LocalMoveY(const Ref<Transform>& target, float to, float duration);
    static TweenHandle LocalMoveZ(const Ref<Transform>& target, float to, float duration);
    static TweenHandle Scale(const Ref<Transform>& target, const glm::vec3& to, float duration);
    static TweenHandle Scale(const Ref<Transform>& target, float to, float duration);
    // The local position along a Catmull-Rom curve from where it is through `waypoints`.
    static TweenHandle LocalPath(const Ref<Transform>& target, const std::vector<glm::vec3>& waypoints,
                                 float duration, int resolution = CatmullRomPath::kDefaultResolution);

    // Kills every tween of `target` (with `complete`, each first jumps to its end); returns how many.
    static int Kill(const Ref<Object>& target, bool complete = false);
    static int ActiveCount();

private:
    static TweenHandle Start(const Ref<Transform>& target, float duration, Tween::Startup startup);
};

}  // namespace engine

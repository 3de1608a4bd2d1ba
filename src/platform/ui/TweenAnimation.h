#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/Ease.h"
#include "platform/ui/Tween.h"

namespace engine {

// A tween set up on an object (by a template): moves the local position or scales the object to
// `endValue`. It plays at start when autoPlay is set; Restart puts the object back where the first play
// found it and plays again.
class TweenAnimation : public Component {
public:
    enum class Kind { LocalMove, Scale };

    TweenAnimation() = default;
    TweenAnimation(const TweenAnimation& other)
        : Component(other),
          kind(other.kind),
          endValue(other.endValue),
          duration(other.duration),
          delay(other.delay),
          ease(other.ease),
          autoPlay(other.autoPlay) {}

    Kind kind = Kind::LocalMove;
    glm::vec3 endValue{0, 0, 0};
    float duration = 1;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    bool autoPlay = true;

    void Restart();
    bool IsPlaying() const { return tween_ && tween_->IsActive(); }

    std::shared_ptr<Component> Clone() const override { return std::make_shared<TweenAnimation>(*this); }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    glm::vec3 Current() const;
    void Apply(const glm::vec3& value) const;

    TweenHandle tween_;
    bool hasStartValue_ = false;
    glm::vec3 startValue_{0, 0, 0};
};

ENGINE_REGISTER_COMPONENT(TweenAnimation, "engine.UI.TweenAnimation")

}  // namespace engine

#pragma once

#include <map>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

namespace engine {

// Animation state by layer and named parameters (headless: nothing moves; the values are kept for the game
// and tests). A trigger stays set until reset.
class Animator : public Component {
public:
    Animator() = default;

    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value) { ints_[name] = value; }
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetTrigger(const std::string& name) { triggers_[name] = true; }
    void ResetTrigger(const std::string& name) { triggers_[name] = false; }
    bool IsTriggerSet(const std::string& name) const;

    // Plays `stateName` on `layer` (a negative layer is layer 0) from `normalizedTime`.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0);
    // "" when the layer plays nothing.
    std::string CurrentStateName(int layer = 0) const;
    bool IsInState(const std::string& stateName, int layer = 0) const {
        return CurrentStateName(layer) == stateName;
    }
    float NormalizedTime(int layer = 0) const;

    std::shared_ptr<Component> Clone() const override { return std::make_shared<Animator>(*this); }

private:
    struct LayerState {
        std::string state;
        float normalizedTime = 0;
    };

    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
    std::map<std::string, float> floats_;
    std::map<std::string, bool> triggers_;
    std::map<int, LayerState> layers_;
};

ENGINE_REGISTER_COMPONENT(Animator, "engine.Animator")

}  // namespace engine

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/Image.h"
#include "ui/window/UIWindowController.h"

// The effect window "UIAnimation" (layer Effect) that flies copies of reward icons to the lobby counters
// (energy, cash, gems) or, for items, to the profile tab or a given target. An icon's object name is the
// reward id in decimal. Each copy lands with a sound and a sparkle; each request's completion runs once
// its own copies have finished, and the window closes after the last request has finished. Destroying
// the window otherwise drops the requests still flying: their completions never run.
class UIAnimationController : public UIWindowController {
public:
    using Callback = std::function<void()>;
    using Icons = std::vector<engine::Ref<engine::SceneObject>>;

    static constexpr const char* kWindowName = "UIAnimation";
    static constexpr float kFlightSeconds = 1;
    static constexpr float kLaunchInterval = 0.1f;
    static constexpr float kFinishSeconds = 0.5f;

    // Opens the window with [icons, completion, target] and gives its object; without a target the copies
    // fly to the counters. When the window cannot be had, the completion runs at once.
    static engine::Ref<engine::SceneObject> CreateUIAnimation(Icons listImage, Callback recall,
                                                              engine::Ref<engine::SceneObject> targetObj);
    // Clone a template into the effect window, or move an object under it keeping its world placement.
    static engine::Ref<engine::SceneObject> CloneAnimationObject(const engine::Ref<engine::SceneObject>& templ);
    static engine::Ref<engine::SceneObject> AddChild(const engine::Ref<engine::SceneObject>& obj);
    // Fills the global hook other layers start flights through, and empties it.
    static void InstallHooks();
    static void UninstallHooks();

    // Closes the window destroying it, then runs the completion of every request still flying.
    void Close();

    void OnOpenWindow(const UIWindowArgs& objs) override;
    void PrivateAwake() override;

    glm::vec3 _posCashTarget{0};
    glm::vec3 _posGemTarget{0};
    glm::vec3 _posEnergyTarget{0};
    glm::vec3 _posItemTarget{0};
    std::shared_ptr<engine::Sprite> _cashRes;
    std::shared_ptr<engine::Sprite> _gemRes;
    std::shared_ptr<engine::Sprite> _energyRes;
    glm::vec2 currencySize{62, 62};
    glm::vec2 itemSize{220, 220};

protected:
    // Drops the completions of the requests still flying, with whatever they hold, without running them.
    void OnDestroy() override;

private:
    // One request: its copies in launch order, how many have finished, its completion.
    struct FlyRequest {
        std::vector<engine::Ref<engine::Image>> _listFlyImage;
        size_t _flyFinishedCount = 0;
        Callback _playAnimFinish;
    };
    // Where one copy flies and what it plays on landing.
    struct Flight {
        glm::vec3 start;
        glm::vec3 middle;
        glm::vec3 landing;
        int sound;
    };

    static int RewardId(const engine::Ref<engine::SceneObject>& object);
    static bool IsCurrency(int id);
    void TakeLandingPoints();
    void MakeCopies(const engine::Ref<engine::SceneObject>& icon, FlyRequest& request);
    Flight CounterFlight(const engine::Ref<engine::Image>& copy) const;
    static Flight TargetFlight(const engine::Ref<engine::Image>& copy, const glm::vec3& landing);
    void Launch(const std::shared_ptr<FlyRequest>& request, const engine::Ref<engine::Image>& copy,
                const Flight& flight, float delay);
    void Landed(const std::shared_ptr<FlyRequest>& request, const engine::Ref<engine::Image>& copy, int sound);
    engine::Routine FinishCopy(std::shared_ptr<FlyRequest> request, engine::Ref<engine::Image> copy);
    void FinishRequest(const std::shared_ptr<FlyRequest>& request);
    static void AttachEffect(const engine::Ref<engine::Image>& copy, const std::string& effectName);

    std::vector<std::shared_ptr<FlyRequest>> _requests;
};

ENGINE_REGISTER_COMPONENT(UIAnimationController, "UIAnimationController")

#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/window/UIWindowController.h"

class NewActivityPigBank;

// The bank after a commit: its picture, progress and the animation of its level and fullness; the window
// closes itself 3.5 s (game time) after it opens.
class UIPiggyBankRewardController : public UIWindowController {
public:
    static constexpr float kShowSeconds = 3.5f;

    engine::Ref<engine::Slider> QuantitySlider;
    engine::Ref<engine::Text> ScheduleText;
    engine::Ref<engine::SceneObject> StateGroup;
    std::shared_ptr<NewActivityPigBank> _activity;

    void OnOpenWindow(const UIWindowArgs& objs) override;
    void PrivateAwake() override;

    void SetIcon();
    void SetAnim();
    void SetSlider();
    std::string GetNowPigAnim() const;
    // Runs `recall` after `timeValue` seconds; ends with the window.
    static engine::Routine WaitTime(float timeValue, std::function<void()> recall);
};

ENGINE_REGISTER_COMPONENT(UIPiggyBankRewardController, "UIPiggyBankRewardController")

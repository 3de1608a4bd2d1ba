#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class NewActivityPigBank;

// The pig button of the room-list tab: the bank's picture, its progress (while the activity runs) or its
// countdown (in the show phase); a click opens the main window from the button. It listens to the
// activity's countdown from its start until it is destroyed.
class UIPigBtn : public engine::Component {
public:
    static constexpr const char* kPictures[] = {
        "StateGroup/PigLowLevelSimpleState",      "StateGroup/PigLowLevelFullState",
        "StateGroup/PigHighLevelSimpleState",     "StateGroup/PigHighLevelFullState",
        "StateGroup/PigVeryHighLevelSimpleState", "StateGroup/PigVeryHighLevelFullState"};

    engine::Ref<engine::Slider> QuantitySlider;
    engine::Ref<engine::Text> ScheduleText;
    engine::Ref<engine::SceneObject> TimerState;
    engine::Ref<engine::Text> TimerText;
    std::vector<engine::Ref<engine::SceneObject>> _pigIcons;
    engine::Ref<engine::Animator> _anim;
    std::shared_ptr<NewActivityPigBank> _activity;

    void SetState();
    void SetQuantitySlider();
    void ClearQuantitySliderNowValue();
    void SetAnim();
    // Shows the one picture named `iconName`.
    void OpenTargetIcon(const std::string& iconName);
    void SetTimeTxt(const std::string& timeValue);
    void PigIcon_Click();

protected:
    void OnWake() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    template <class T>
    engine::Ref<T> Find(const std::string& path) const;

    engine::EventToken _timeCountToken;
};

ENGINE_REGISTER_COMPONENT(UIPigBtn, "UIPigBtn")

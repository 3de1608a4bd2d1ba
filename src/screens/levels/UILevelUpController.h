#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"
#include "screens/levels/LevelAwardCells.h"
#include "ui/common/InputLock.h"
#include "ui/popup/UIPopupBase.h"

// The level-up window "UILevelUp" (layer TipsHasGuide) that the popup queue shows for a new level: the
// level, its rewards ("x {0}") and the next level's rewards, hidden at the table's last level. The
// rewards were claimed by the player model; confirming only flies their icons to the counters with all
// input blocked, then closes the window (the queue goes on), plays the unlock animation of every live
// room-list cell and drops the rooms the level reached from the locked list. Main thread only.
class UILevelUpController : public UIPopupBase {
public:
    static constexpr const char* kWindowName = "UILevelUp";
    static constexpr int kConfirmGuide = 8300;

    engine::Ref<engine::Text> _txtLevel;
    engine::Ref<engine::SceneObject> _goAwardTemplate;
    engine::Ref<engine::SceneObject> _goNextLevelAwardTemp;
    engine::Ref<engine::SceneObject> _goNextLevelGroup;
    engine::Ref<engine::SceneObject> BtnGo;
    std::unique_ptr<LevelAwardCells> _awards;
    std::unique_ptr<LevelAwardCells> _nextLevelAwards;

    void OnOpenWindow(const UIWindowArgs& objs) override;
    void PrivateAwake() override;
    void MarkAutoPopup(bool) override {}

    void SetLevel(uint32_t level);
    void PlayAwardAnim();

protected:
    void _SetPopupInfo(const UIPopupManager::PopupData& data) override;
    void OnDestroy() override;

private:
    static engine::Routine _CoGuide(engine::Ref<UILevelUpController> self);
    void _OnAwardAnimEnd();
    void BtnGo_Click();

    // The input lock of the reward flight, carried by its completion: it goes back with this window or
    // with the effect window.
    std::weak_ptr<InputLock> _flightLock;
};

ENGINE_REGISTER_COMPONENT(UILevelUpController, "UILevelUpController")

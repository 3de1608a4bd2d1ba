/*
 * Shows the piggy bank's current state for a short time and then closes itself. Opening takes the
 * current activity, draws picture and progress from it, switches on one animator flag and starts
 * the closing routine. Without an activity the picture and slider are left alone, but the
 * animation and the timed close still run.
 */
#include "monetisation/activities/UIPiggyBankRewardController.h"

#include <array>

#include "monetisation/activities/NewActivityPigBank.h"
#include "monetisation/activities/NewActivitySystem.h"
#include "monetisation/activities/PiggyBankView.h"

namespace {

// Animator flags by level: when full, when not.
struct PigAnims {
    const char* full;
    const char* appear;
};
// Indexed by level, so the rows must stay in level order from 0. Level 1 gives "Full" when the
// bank is full and "Appear" otherwise.
constexpr std::array<PigAnims, NewActivityPigBank::kLevelCount> kPigAnims{{
    {"FullSmall", "AppearSmall"},
    {"Full", "Appear"},
    {"FullBiggest", "AppearBiggest"},
}};

}  // namespace

void UIPiggyBankRewardController::PrivateAwake() {
    QuantitySlider = GetItem<engine::Slider>("QuantitySlider");
    ScheduleText = GetItem<engine::Text>("QuantitySlider/ScheduleText");
    StateGroup = GetItem("StateGroup");
}

void UIPiggyBankRewardController::OnOpenWindow(const UIWindowArgs&) {
    _activity = NewActivityPigBank::Current();
    SetIcon();
    SetSlider();
    SetAnim();
    // The callback holds a self reference, not a raw pointer, and tests it, so a window that has
    // gone before the delay ends is not touched.
    StartRoutine(WaitTime(kShowSeconds, [self = SelfRef<UIPiggyBankRewardController>()] {
        if (self) self->CloseWindowWithinUIMgr(true);
    }));
}

void UIPiggyBankRewardController::SetIcon() {
    if (_activity) PiggyBankView::ShowPicture(StateGroup, _activity->GetNowPigIconName());
}

void UIPiggyBankRewardController::SetAnim() {
    if (const engine::Ref<engine::Animator> animator = GetSceneObject()->GetComponent<engine::Animator>())
        animator->SetBool(GetNowPigAnim(), true);
}

void UIPiggyBankRewardController::SetSlider() {
    if (_activity)
        PiggyBankView::ShowProgress(QuantitySlider, ScheduleText, _activity->GetNowPigValue(), _activity->GetNowMaxValue());
}

std::string UIPiggyBankRewardController::GetNowPigAnim() const {
    const int32_t level = _activity ? _activity->GetNowLevel() : -1;
    // A missing activity arrives here as level -1, so past this line _activity is known to be set
    // and the index is in range.
    if (level < 0 || level >= NewActivityPigBank::kLevelCount) return kPigAnims[0].full;
    const PigAnims& anims = kPigAnims[static_cast<size_t>(level)];
    return _activity->IsNowLevelMax() ? anims.full : anims.appear;
}

engine::Routine UIPiggyBankRewardController::WaitTime(float timeValue, std::function<void()> recall) {
    co_await engine::Seconds{timeValue};
    if (recall) recall();
}

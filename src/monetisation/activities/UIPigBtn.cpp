/*
 * Binds the button's children by path on wake and fills them from the activity on start. The
 * activity is looked up once, in OnWake, and held from then on, so later refreshes and the removal
 * in OnDestroy act on the object that issued the countdown token. The setters that read the bank
 * can be called again after a phase change or a purchase, and do nothing without an activity.
 */
#include "monetisation/activities/UIPigBtn.h"

#include "monetisation/activities/NewActivityPigBank.h"
#include "monetisation/activities/NewActivitySystem.h"
#include "monetisation/activities/PiggyBankView.h"
#include "platform/ui/Button.h"

template <class T>
engine::Ref<T> UIPigBtn::Find(const std::string& path) const {
    const engine::Ref<engine::Transform> found = GetSceneObject()->GetTransform()->Find(path);
    if (!found) return {};
    // A scene object is not fetched as a component, so it is returned directly; the compile-time
    // branch keeps GetComponent from being instantiated for it.
    if constexpr (std::is_same_v<T, engine::SceneObject>) {
        return found->GetSceneObject();
    } else {
        return found->GetSceneObject()->GetComponent<T>();
    }
}

void UIPigBtn::OnWake() {
    _anim = Find<engine::Animator>("StateGroup");
    TimerState = Find<engine::SceneObject>("OtherContent/TimerState");
    if (TimerState) {
        const engine::Ref<engine::Transform> text = TimerState->GetTransform()->Find("TimerImage/TimerText");
        TimerText = text ? text->GetSceneObject()->GetComponent<engine::Text>() : nullptr;
    }
    QuantitySlider = Find<engine::Slider>("OtherContent/SimpleState/QuantitySlider");
    ScheduleText = Find<engine::Text>("OtherContent/SimpleState/QuantitySlider/ScheduleText");
    _activity = NewActivityPigBank::Current();
    _pigIcons.clear();
    // A path that is not found leaves a null entry, which OpenTargetIcon skips.
    for (const char* path : kPictures) _pigIcons.push_back(Find<engine::SceneObject>(path));
    if (const engine::Ref<engine::Button> button = GetSceneObject()->GetComponent<engine::Button>())
        button->onClick.Add([this] { PigIcon_Click(); }, SelfRef<UIPigBtn>(), "PigIcon_Click");
}

void UIPigBtn::OnStart() {
    // Hidden before the activity check, so a button without an activity shows no countdown;
    // SetState turns it on again in the show phase.
    if (TimerState) TimerState->SetActive(false);
    if (!_activity) return;
    OpenTargetIcon(_activity->GetNowPigIconName());
    _timeCountToken =
        _activity->TimeCount.Add([this](const std::string& time) { SetTimeTxt(time); }, SelfRef<UIPigBtn>(), "SetTimeTxt");
    SetState();
    SetQuantitySlider();
    SetAnim();
}

void UIPigBtn::OnDestroy() {
    if (_activity) _activity->TimeCount.Remove(_timeCountToken);
}

void UIPigBtn::SetState() {
    if (!_activity) return;
    using State = NewActivityBase::ACTIVITYSTATE;
    if (_activity->ActivityState == State::None) return;
    const bool show = _activity->ActivityState == State::Show;
    // Timer and slider exclude each other: Show turns the timer on and the slider off, any other
    // state but None does the reverse.
    if (TimerState) TimerState->SetActive(show);
    if (QuantitySlider) QuantitySlider->GetSceneObject()->SetActive(!show);
}

void UIPigBtn::SetQuantitySlider() {
    if (_activity)
        PiggyBankView::ShowProgress(QuantitySlider, ScheduleText, _activity->GetNowPigValue(), _activity->GetNowMaxValue());
}

void UIPigBtn::ClearQuantitySliderNowValue() {
    if (!_activity) return;
    // Draws 0 instead of the bank's own value but reads the maximum live, so after a purchase it
    // is the maximum of the level the bank has then.
    PiggyBankView::ShowProgress(QuantitySlider, ScheduleText, 0, _activity->GetNowMaxValue());
    SetAnim();
}

void UIPigBtn::SetAnim() {
    if (!_anim || !_activity) return;
    const bool full = _activity->IsNowLevelMax();
    _anim->SetBool("IsLoop", !full);
    _anim->SetBool("IsFullLoop", full);
}

void UIPigBtn::OpenTargetIcon(const std::string& iconName) {
    for (const engine::Ref<engine::SceneObject>& icon : _pigIcons) {
        if (icon) icon->SetActive(icon->Name() == iconName);
    }
}

void UIPigBtn::SetTimeTxt(const std::string& timeValue) {
    PiggyBankView::SetText(TimerText, timeValue);
}

void UIPigBtn::PigIcon_Click() {
    if (_activity) _activity->OpenUIPiggyBankMain(UIPiggyBankMainController::BiType::RoomList);
}

/*
 * Ties a room-list tab to the current piggy activity. CreateActivity starts the fetch, Listen
 * hooks the tab to three events of the activity, and the handlers create, refresh or destroy the
 * button under the tab's group. The button is not stored: each handler looks it up again, so one
 * that is already gone is simply not found. Unlisten needs the array that Listen gave, in the same
 * order.
 */
#include "monetisation/activities/PigBankRoomList.h"

#include <memory>

#include "framework/SceneObjectFactory.h"
#include "monetisation/activities/NewActivityPigBank.h"
#include "monetisation/activities/NewActivitySystem.h"
#include "monetisation/activities/UIPigBtn.h"
#include "platform/engine/Transform.h"
#include "ui/PopupSubSystem.h"

namespace {

engine::Ref<UIPigBtn> PigBtnIn(const engine::Ref<engine::SceneObject>& group) {
    return group ? group->GetComponentInChildren<UIPigBtn>(true) : nullptr;
}

}  // namespace

void PigBankRoomList::CreateActivity() {
    NewActivitySystem::Instance().CreateActivity([] {
        if (PopupSubSystem::Instance != nullptr) PopupSubSystem::Instance->TryPopupPigBank();
    });
}

engine::Ref<engine::SceneObject> PigBankRoomList::SetPigIcon(const engine::Ref<engine::SceneObject>& activitiesButtonGroup) {
    if (!activitiesButtonGroup) return nullptr;
    // A button already in the group is handed back as it is, so a repeated ready event adds no
    // second one.
    if (const engine::Ref<UIPigBtn> existing = PigBtnIn(activitiesButtonGroup)) return existing->GetSceneObject();
    const std::shared_ptr<NewActivityPigBank> bank = NewActivityPigBank::Current();
    const std::shared_ptr<engine::Template> icon = bank && bank->IsReady ? bank->GetPigBankIcon() : nullptr;
    if (!icon) return nullptr;
    const engine::Ref<engine::SceneObject> clone = icon->Instantiate(activitiesButtonGroup->GetTransform());
    // The template may carry the component already; adding it only when missing keeps it to one
    // per clone.
    if (clone && !clone->GetComponent<UIPigBtn>()) clone->AddComponent<UIPigBtn>();
    return clone;
}

std::array<engine::EventToken, 3> PigBankRoomList::Listen(const engine::Ref<engine::SceneObject>& tab) {
    const std::shared_ptr<NewActivityPigBank> bank = NewActivityPigBank::Current();
    if (!bank || !tab) return {};
    // The events belong to the activity, so a handler holding it by shared pointer would form a
    // cycle and keep it alive; the weak pointer avoids that, and the handlers accept the null it
    // may give.
    const std::weak_ptr<NewActivityPigBank> weak = bank;
    return {bank->ActivityReady.Add([tab] { SetPigIcon(GroupOf(tab)); }, tab, "_SetPigIcon"),
            bank->ShowReady.Add([tab, weak] { _ChangePigIconStateToShow(tab, weak.lock()); }, tab,
                                "_ChangePigIconStateToShow"),
            bank->ActivityOver.Add([tab, weak] { _OnNewActivityOver(tab, weak.lock()); }, tab,
                                   "_OnNewActivityOver")};
}

void PigBankRoomList::Unlisten(const std::array<engine::EventToken, 3>& tokens) {
    const std::shared_ptr<NewActivityPigBank> bank = NewActivityPigBank::Current();
    if (!bank) return;
    bank->ActivityReady.Remove(tokens[0]);
    bank->ShowReady.Remove(tokens[1]);
    bank->ActivityOver.Remove(tokens[2]);
}

void PigBankRoomList::_ChangePigIconStateToShow(const engine::Ref<engine::SceneObject>& tab,
                                                const std::shared_ptr<NewActivityPigBank>& bank) {
    const engine::Ref<UIPigBtn> button = PigBtnOf(tab);
    if (!bank || !button) return;
    // The button is lost only in the Show state with the purchase limit not reached. A bank at its
    // limit can still be bought then, so its button stays and switches to the countdown.
    if (bank->ActivityState != NewActivityBase::ACTIVITYSTATE::Show || bank->IsNowLevelLimiFinish()) {
        button->SetState();
    } else {
        RemovePigIcon(tab);
    }
}

void PigBankRoomList::_OnNewActivityOver(const engine::Ref<engine::SceneObject>& tab,
                                         const std::shared_ptr<NewActivityPigBank>& bank) {
    // Removal does not depend on the activity, so the button goes even when the weak pointer gave
    // null; only the reminder needs the bank.
    RemovePigIcon(tab);
    if (bank && bank->IsNowLevelLimiFinish())
        bank->OpenUIPiggyBankMain(UIPiggyBankMainController::BiType::Remind);
}

engine::Ref<engine::SceneObject> PigBankRoomList::GroupOf(const engine::Ref<engine::SceneObject>& tab) {
    if (!tab) return nullptr;
    const engine::Ref<engine::Transform> group = tab->GetTransform()->Find(NewActivityPigBank::kActivitiesButtonGroup);
    return group ? group->GetSceneObject() : nullptr;
}

engine::Ref<UIPigBtn> PigBankRoomList::PigBtnOf(const engine::Ref<engine::SceneObject>& tab) {
    return PigBtnIn(GroupOf(tab));
}

void PigBankRoomList::RemovePigIcon(const engine::Ref<engine::SceneObject>& tab) {
    if (const engine::Ref<UIPigBtn> button = PigBtnOf(tab)) SceneObjectFactory::Destroy(button->GetSceneObject());
}

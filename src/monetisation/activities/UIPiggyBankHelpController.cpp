/*
 * Uses the window's own object as the close button: the click handler is added on wake when that
 * object has a Button component.
 */
#include "monetisation/activities/UIPiggyBankHelpController.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"

void UIPiggyBankHelpController::PrivateAwake() {
    CloseBtn = GetSceneObject();
    if (const engine::Ref<engine::Button> button = CloseBtn->GetComponent<engine::Button>())
        button->onClick.Add([this] { CloseBtn_Click(); }, SelfRef<UIPiggyBankHelpController>(), "CloseBtn_Click");
}

void UIPiggyBankHelpController::CloseBtn_Click() {
    CloseWindowWithinUIMgr(true);
}

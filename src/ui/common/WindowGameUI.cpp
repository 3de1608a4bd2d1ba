/*
 * Lets lower layers show boxes, hints, the waiting overlay and rewards without depending on the
 * window code. Install puts one shared instance into UISeam and LoadClip into the sound subsystem;
 * from then on calls through the seam arrive here and go on to Global or to a hook. Uninstall
 * takes both out again.
 */
#include "ui/common/WindowGameUI.h"

#include "assets/tables/TableManager.h"
#include "assets/tables/rows/TableSound.h"
#include "framework/AudioSubSystem.h"
#include "net/ui/UISeam.h"
#include "platform/engine/AudioClip.h"
#include "ui/BIGamePositionSearcher.h"
#include "ui/common/Global.h"

namespace {

WindowGameUI& TheGameUI() {
    // Static, so the raw pointer given to UISeam stays valid between Install and Uninstall.
    static WindowGameUI ui;
    return ui;
}

std::shared_ptr<engine::AudioClip> LoadClip(int audioIndex) {
    const auto row = MirelSDK::TableManager::Instance()->GetTableByID<TableSound>(audioIndex);
    // A sound index without a table row gives a null clip.
    return row ? Global::LoadRes<engine::AudioClip>(row->Sound_Name) : nullptr;
}

}  // namespace

void WindowGameUI::ShowMsgBox(MsgBox box) {
    // The box came by value, so its callbacks can be moved out instead of copied.
    Global::ShowMsgBox(box.title, box.content, box.sureBtnTxt, std::move(box.clickSure), box.showBtnClose,
                       std::move(box.clickClose), box.canBackClose);
}

void WindowGameUI::ShowHint(const std::string& text) {
    Global::ShowHint(text);
}

void WindowGameUI::ShowUIWaiting(Waiting waiting) {
    Global::ShowUIWaiting(waiting.timeout, std::move(waiting.onTimeout));
}

void WindowGameUI::HideUIWaiting() {
    Global::HideUIWaiting();
}

void WindowGameUI::PopupRewardPanel(RewardPanel panel) {
    // The hook is set by the reward window's side; until then a panel is dropped without a
    // message.
    if (Global::Hooks().rewardListPanelPopup) Global::Hooks().rewardListPanelPopup(std::move(panel));
}

void WindowGameUI::SetEmailRedSpot(const MailMap& mails) {
    if (Global::Hooks().setEmailRedSpot) Global::Hooks().setEmailRedSpot(mails);
}

BiEventHome::GamePosition WindowGameUI::GetGamePosition() {
    return BISystem::BIGamePositionSearcher::Instance().GetPosition();
}

void WindowGameUI::Install() {
    UISeam::Fill(&TheGameUI());
    AudioSubSystem::SetClipLoader(&LoadClip);
}

void WindowGameUI::Uninstall() {
    UISeam::Fill(nullptr);
    AudioSubSystem::SetClipLoader(nullptr);
}

/*
 * Runs the level-up window from the queue's data to the unlock animations. _SetPopupInfo passes
 * the level to SetLevel, which fills both reward groups, while a routine begun on opening waits to
 * point the guide at the button. A click hides the window and sends the reward icons flying under
 * an input lock; the end of the flight releases the lock, closes the window and updates the room
 * list. The completion owns the lock and the window only watches it, so either of them can release
 * it.
 */
#include "screens/levels/UILevelUpController.h"

#include <string>
#include <vector>

#include "analytics/BIGameEvent.h"
#include "framework/GlobalSystem.h"
#include "game/DataVisiter.h"
#include "game/cache/CachedDataRoomList.h"
#include "game/cache/ChapterItemManager.h"
#include "ui/GuideSyetem.h"
#include "ui/lobby/UIAnimationController.h"

namespace {

// Null for a level the table lacks. The pointer leads into the table's own map, so it is for use
// at once, not for keeping.
const TableUser_Level* LevelRow(uint32_t level) {
    const DataVisiter::UserLevelMap& levels = DataVisiter::Registered().GetUserLevelCfg();
    const auto row = levels.find(level);
    return row == levels.end() ? nullptr : &row->second;
}

}  // namespace

void UILevelUpController::PrivateAwake() {
    _txtLevel = GetItem<engine::Text>("Top/Txtlevel/Txtlevel");
    _goAwardTemplate = GetItem("Reward/Reward/AwardGrid/RewardItem");
    _goNextLevelAwardTemp = GetItem("Reward/NextReward/AwardGrid/RewardItem");
    _goNextLevelGroup = GetItem("Reward/NextReward");
    _awards = std::make_unique<LevelAwardCells>(_goAwardTemplate);
    _nextLevelAwards = std::make_unique<LevelAwardCells>(_goNextLevelAwardTemp);
    BtnGo = BindEvent("BtnGo", [this](engine::Ref<engine::SceneObject>) { BtnGo_Click(); });
}

void UILevelUpController::OnOpenWindow(const UIWindowArgs&) {
    StartRoutine(_CoGuide(SelfRef<UILevelUpController>()));
}

void UILevelUpController::_SetPopupInfo(const UIPopupManager::PopupData& data) {
    SetLevel(data.level);
}

void UILevelUpController::SetLevel(uint32_t level) {
    if (level == 2) {
        BIGameEvent::SetData(BiEventHome::GAME_EVENT_FUNNEL_POP_LEVEL_UP_1TO2, BiEventHome::GAME_POSITION_NONE,
                             "success", "", "", "", 0, true);
    }
    if (_txtLevel) _txtLevel->SetText(std::to_string(level));
    if (const TableUser_Level* row = LevelRow(level))
        _awards->Show(row->LevelReward, UIAwardItem::ValueTextFormat::MultiNumber);
    // For level 7 this looks up row 8; when there is none, the whole next-reward group is hidden
    // and its cells are left alone.
    const TableUser_Level* next = LevelRow(level + 1);
    if (_goNextLevelGroup) _goNextLevelGroup->SetActive(next != nullptr);
    if (next) _nextLevelAwards->Show(next->LevelReward, UIAwardItem::ValueTextFormat::MultiNumber);
}

// Static, with its own reference to the window: the window may be destroyed between two frames, so
// self is tested after every wait before a member is read.
engine::Routine UILevelUpController::_CoGuide(engine::Ref<UILevelUpController> self) {
    while (self && !(self->BtnGo && self->BtnGo->ActiveInHierarchy())) co_await engine::NextFrame{};
    if (!self) co_return;
    if (GuideSyetem* guide = GlobalSystem<GuideSyetem>::Instance)
        guide->GuideShow(self->BtnGo, kConfirmGuide, nullptr, glm::vec2(0), glm::vec2(0), true);
}

void UILevelUpController::BtnGo_Click() {
    if (GuideSyetem* guide = GlobalSystem<GuideSyetem>::Instance) guide->Guide_Click();
    PlayAwardAnim();
    BIGameEvent::SetData(BiEventHome::GAME_EVENT_FUNNEL_POP_LEVEL_UP_1TO2_CONFIRM, BiEventHome::GAME_POSITION_NONE,
                         "success", "", "", "", 0, true);
}

void UILevelUpController::PlayAwardAnim() {
    // Only hidden here, not closed: the flight takes its icons from this window's cells, and
    // _OnAwardAnimEnd does the closing.
    GetSceneObject()->SetActive(false);
    const std::shared_ptr<InputLock> hold = InputLock::TakeShared();
    // Weak, so that the window does not prolong the lock: once this method returns, the copy in
    // the completion is the one that counts.
    _flightLock = hold;
    UIAnimationController::CreateUIAnimation(_awards->NamedIcons(),
                                             [self = SelfRef<UILevelUpController>(), hold] {
                                                 // Released before self is tested, so input comes
                                                 // back even if the window has gone in the meantime.
                                                 hold->Release();
                                                 if (self) self->_OnAwardAnimEnd();
                                             },
                                             {});
}

void UILevelUpController::_OnAwardAnimEnd() {
    CloseWindowWithinUIMgr(true);
    // A copy: a cell may leave the list while it plays.
    const std::vector<IChapterItem*> cells = ChapterItemManager::Instance().ListChapterItem();
    for (IChapterItem* cell : cells) cell->PlayUnLockAnim();
    CachedDataRoomList::Instance().RemoveAllUnlockingRoom();
}

void UILevelUpController::OnDestroy() {
    // Covers a window destroyed in mid-flight. The pointer is empty when no flight was started or
    // its completion is already gone.
    if (const std::shared_ptr<InputLock> hold = _flightLock.lock()) hold->Release();
    if (_awards) _awards->Dispose();
    if (_nextLevelAwards) _nextLevelAwards->Dispose();
}

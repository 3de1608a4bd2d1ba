/*
 * Leads the player through the guide table one guide at a time. OnGameResReady loads the rows, and
 * their order decides what must be done before what. GuideShow checks that order and the two
 * progress records, then opens the overlay; Guide_Click, called from outside or by the auto-close
 * routine, closes it and passes the guide to SetGuideFinish. A non-zero _guideId works as a lock:
 * until it is back at 0, GuideShow and OpenAsMsgBox do nothing.
 */
#include "ui/GuideSyetem.h"

#include <algorithm>

#include "assets/tables/TableManager.h"
#include "framework/RoutineManager.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "platform/engine/Transform.h"
#include "ui/guide/UIGuideController.h"
#include "ui/window/UIManager.h"

namespace {

// Looks the overlay up without opening it, so callers must be ready for null.
engine::Ref<UIGuideController> CachedOverlay() {
    return UIManager::Instance()->GetUIWindow<UIGuideController>(UIGuideController::kWindowName);
}

engine::Ref<UIGuideController> OpenOverlay(const UIWindowArgs& args = {}) {
    return UIManager::Instance()
        ->OpenWindow(UIGuideController::kWindowName, UIWindowType::PopupTip, UIWindowLayer::Guide, args)
        .As<UIGuideController>();
}

}  // namespace

void GuideSyetem::Init() {}

void GuideSyetem::Release() {}

void GuideSyetem::OnGameResReady() {
    // Until this has run the list is empty, _FindRow finds nothing and GuideShow shows nothing.
    _listTableGuide = MirelSDK::TableManager::Instance()->GetTable<TableGuide>();
}

void GuideSyetem::OnLogin() {}

void GuideSyetem::OnLogout() {
    // Releases the lock; a guide left showing at logout would otherwise block those asked for
    // after the next login.
    _guideId = 0;
}

// Showing.

void GuideSyetem::GuideShow(const engine::Ref<engine::SceneObject>& targetObj, int guideId, ShowRecall recall,
                            glm::vec2 sizeChange, glm::vec2 posOffet, bool setComplate,
                            float delayTimeToAutoClose, ClickRecall autoCloseRecall) {
    if (!targetObj || !targetObj->ActiveSelf() || _guideId != 0) return;
    if (!IsFrontGuideAllFinish(guideId)) {
        _guideId = 0;
        return;
    }
    const TableGuide* row = _FindRow(guideId);
    if (!row) return;
    // Taken before the overlay opens, so IsShowingGuideId already names this guide while the
    // window is being set up. The exit below has to give it back.
    _guideId = guideId;
    // A saved step covers all its guides; within an unsaved step, the list of this run tells which
    // ones are done.
    if (_IsStepSaved(row->StepId) || _IsFinishedInRun(guideId)) {
        _guideId = 0;
        return;
    }
    if (const engine::Ref<UIGuideController> overlay =
            OpenOverlay(UIWindowArgs::Of(targetObj, sizeChange, posOffet, *row))) {
        overlay->ShowBlackBg(row->TapCircle != 1);
    }
    // Recording also puts _guideId back to 0, so the lock is already released while this overlay
    // is still up.
    if (setComplate) SetGuideFinish(guideId);
    RoutineManager* routines = GlobalSystem<RoutineManager>::Instance;
    // The default of -1 means no auto-close; 0 still goes through the routine.
    if (delayTimeToAutoClose >= 0 && routines) {
        routines->StartRoutine(_CoAutoClose(delayTimeToAutoClose, std::move(autoCloseRecall)));
    }
    if (recall) recall(true);
}

// Both parameters are taken by value because the coroutine outlives the GuideShow call that starts
// it.
engine::Routine GuideSyetem::_CoAutoClose(float delay, ClickRecall recall) {
    co_await engine::Seconds{delay};
    Guide_Click(std::move(recall));
}

void GuideSyetem::Guide_Click(ClickRecall recall) {
    // Read first, because SetGuideFinish clears _guideId and recall still needs the number.
    const int shown = _guideId;
    if (CachedOverlay()) UIManager::Instance()->CloseWindow(UIGuideController::kWindowName, true);
    SetGuideFinish(shown);
    if (recall) recall(false, shown);
}

void GuideSyetem::HideDialogue() {
    const engine::Ref<UIGuideController> overlay = CachedOverlay();
    if (overlay && overlay->Dialogue) overlay->Dialogue->SetActive(false);
}

void GuideSyetem::OpenAsMsgBox(const std::string& content, int ArrawDirection,
                               const engine::Ref<engine::SceneObject>& offsetTarget, glm::vec2 offsetValue,
                               Callback closeRecall) {
    if (_guideId != 0) return;
    if (const engine::Ref<UIGuideController> overlay = OpenOverlay()) {
        overlay->OpenAsMsgBox(content, ArrawDirection, offsetTarget, glm::vec3(offsetValue, 0),
                              std::move(closeRecall));
    }
}

void GuideSyetem::CreateFingerArrow(const std::vector<engine::Ref<engine::SceneObject>>& obj) {
    const engine::Ref<UIGuideController> overlay = CachedOverlay();
    if (!overlay) return;
    std::vector<glm::vec2> points;
    for (const engine::Ref<engine::SceneObject>& target : obj) {
        if (!target) continue;
        const glm::vec3 position = target->GetTransform()->Position();
        // Only x and y are kept, with y raised: a target at (100, 200) gets its arrow at (100,
        // 445).
        points.push_back({position.x, position.y + kFingerArrowRise});
    }
    overlay->SetFingerArrow(points);
}

// Progress.

void GuideSyetem::SetGuideFinish(int guideId) {
    const TableGuide* row = _FindRow(guideId);
    // A guide finished out of order isn't recorded, though the lock is still released below.
    if (row && IsFrontGuideAllFinish(guideId)) {
        // Must come before IsTheStepAllFinish, which reads this list. If step 2 holds guides 4 and
        // 5, finishing 4 only adds it here; finishing 5 completes the step and saves 2.
        if (!_IsFinishedInRun(guideId)) _listGuideId.push_back(guideId);
        MirelSDK::StorageList<int32_t>* saved = _SavedSteps();
        if (IsTheStepAllFinish(row->StepId) && saved) saved->Add(row->StepId);
    }
    _guideId = 0;
}

bool GuideSyetem::IsFrontGuideAllFinish(int guideId) const {
    const TableGuide* own = _FindRow(guideId);
    // An unknown guide has nothing before it and passes; GuideShow and SetGuideFinish look up the
    // row themselves to rule that out.
    if (!own) return true;
    for (const TableGuide& row : _listTableGuide) {
        // Comparing addresses works because _FindRow points into this same vector. With guides 1
        // and 2 in step 1 and 3 and 4 in step 2, guide 4 needs step 1 in the save and guide 3
        // finished in this run.
        if (&row == own) break;
        const bool done = row.StepId == own->StepId ? _IsFinishedInRun(row.id) : _IsStepSaved(row.StepId);
        if (!done) return false;
    }
    return true;
}

bool GuideSyetem::IsTheStepAllFinish(int stepId) const {
    // Looks only at this run, not at the save; a step number without rows counts as finished.
    return std::ranges::all_of(_listTableGuide, [&](const TableGuide& row) {
        return row.StepId != stepId || _IsFinishedInRun(row.id);
    });
}

bool GuideSyetem::IsListGuideFinished(const std::vector<int>& guideList) const {
    return std::ranges::all_of(guideList, [&](int id) { return _IsFinishedInRun(id); });
}

void GuideSyetem::SetGuideFinished(int guideId) {
    const TableGuide* row = _FindRow(guideId);
    MirelSDK::StorageList<int32_t>* saved = _SavedSteps();
    if (!row || !saved) return;
    const int step = row->StepId;
    // Writes to the save without touching the run's list, and leaves no gaps: with steps 1 and 2
    // saved, a guide of step 3 adds 3, while one of step 5 adds nothing because 4 is missing.
    if (step <= 1 || (saved->Contains(step - 1) && !saved->Contains(step))) saved->Add(step);
}

const TableGuide* GuideSyetem::_FindRow(int guideId) const {
    const auto row = std::ranges::find(_listTableGuide, guideId, &TableGuide::id);
    // The pointer leads into _listTableGuide, so it must not be kept across a reload of the table.
    return row == _listTableGuide.end() ? nullptr : &*row;
}

bool GuideSyetem::_IsFinishedInRun(int guideId) const {
    return std::ranges::find(_listGuideId, guideId) != _listGuideId.end();
}

MirelSDK::StorageList<int32_t>* GuideSyetem::_SavedSteps() {
    const auto storage = MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>();
    return storage ? &storage->Guide().GuideStepListNew() : nullptr;
}

bool GuideSyetem::_IsStepSaved(int stepId) {
    const MirelSDK::StorageList<int32_t>* saved = _SavedSteps();
    // Before the save is ready every step counts as not saved, which also holds back guides that
    // depend on earlier steps.
    return saved && saved->Contains(stepId);
}

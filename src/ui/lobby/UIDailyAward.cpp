/*
 * Connects a day cell's parts by their names under the root and switches its tick and mask; the
 * base class gets an empty name path, so no award name is shown.
 */
#include "ui/lobby/UIDailyAward.h"

UIDailyAwardController::UIDailyAward::UIDailyAward(engine::Ref<engine::SceneObject> root)
    : UIAwardItem(std::move(root), "GoodsIcon", "", "IconAmount"),
      _txtDay(GetItem<engine::Text>("TitleLabel")),
      _goGot(GetItem("HasGet")),
      _goPast(TryGetItem("HasGetMask")) {}

void UIDailyAwardController::UIDailyAward::SetDayText(const std::string& text) {
    if (_txtDay) _txtDay->SetText(text);
}

void UIDailyAwardController::UIDailyAward::ShowPassed(bool passed) {
    ShowGot(passed);
    if (_goPast) _goPast->SetActive(passed);
}

void UIDailyAwardController::UIDailyAward::ShowGot(bool got) {
    if (_goGot) _goGot->SetActive(got);
}

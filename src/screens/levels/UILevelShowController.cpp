/*
 * Fills the level list window. PrivateAwake looks up the widgets, writes the total experience and
 * makes the list, and _BuildList then hands it one ItemData per level, each holding its own copy
 * of the table row. The row items do the drawing: OnInit finds a row's widgets and makes its
 * reward cells, which OnUse fills for the level it is given. OnFrame drives the list, and
 * OnDestroy disposes it before letting it go.
 */
#include "screens/levels/UILevelShowController.h"

#include <vector>

#include "assets/LocaleConfigManager.h"
#include "game/DataVisiter.h"
#include "game/player/UserData.h"

namespace {

std::string Formatted(const char* key, const FormatArg& value) {
    return LocaleConfigManager::Registered().GetLocalizedStringWithFormat(key, value);
}

}  // namespace

void UILevelShowController::LevelItem::OnInit(UISceneObjectWrapper& go) {
    _txtLevel = go.GetItem<engine::Text>("LevelText");
    _txtExp = go.GetItem<engine::Text>("ExpText");
    _goAwardTemp = go.GetItem("AwardGrid/RewardItem");
    _goBG = go.GetItem("Bg");
    _goBGUnlock = go.GetItem("BgUnlock");
    _goUnlock = go.GetItem("Unlock");
    _awardItems = std::make_unique<LevelAwardCells>(_goAwardTemp);
}

void UILevelShowController::LevelItem::OnUse(const ItemData& data) {
    if (_txtLevel) _txtLevel->SetText(Formatted("&key.UI_LEVELINFO_POPUP_LevelReward", data.cfg.id));
    if (_txtExp) _txtExp->SetText(Formatted("&key.UI_LEVELINFO_POPUP_LevelExp", data.cfg.SumExp));
    if (_goBG) _goBG->SetActive(!data.isLock);
    if (_goBGUnlock) _goBGUnlock->SetActive(data.isLock);
    if (_goUnlock) _goUnlock->SetActive(data.isLock);
    // Show must come first: it gives a reused cell back its cloned look, which ShowUnlocked then
    // overrides for an open level only.
    _awardItems->Show(data.cfg.LevelReward, UIAwardItem::ValueTextFormat::PlusNumber);
    if (!data.isLock) _awardItems->ShowUnlocked();
}

void UILevelShowController::LevelItem::OnDispose() {
    if (_awardItems) _awardItems->Dispose();
}

void UILevelShowController::PrivateAwake() {
    _txtExp = GetItem<engine::Text>("ExpText");
    _levelList = std::make_unique<LevelList>(GetItem("Scroll View"), kRowPath, UIListBase::LayoutGroup::Vertical);
    BindEvent("BtnClose", [this](engine::Ref<engine::SceneObject>) { CloseWindowWithinUIMgr(true); });
    const uint64_t experience = UserData::Instance ? UserData::Instance->Exp() : 0;
    if (_txtExp) _txtExp->SetText(Formatted("&key.UI_LEVELINFO_POPUP_TotalExp", experience));
    _BuildList();
}

void UILevelShowController::_BuildList() {
    const DataVisiter::UserLevelMap& levels = DataVisiter::Registered().GetUserLevelCfg();
    // Without user data the level is 0, so every row is locked.
    const uint32_t playerLevel = UserData::Instance ? UserData::Instance->Level() : 0;
    std::vector<ItemData> rows;
    for (uint32_t level = 2;; ++level) {
        const auto row = levels.find(level);
        if (row == levels.end()) break;
        rows.push_back({row->second, level > playerLevel});
    }
    // Row 0 is level 2, so level n sits at index n - 2 and the row before it at n - 3: for player
    // level 10 that is index 7, level 9. Levels 0 to 2 would give a negative index and start at
    // the top.
    const int topRow = playerLevel > 2 ? static_cast<int>(playerLevel) - 3 : 0;
    _levelList->SetDatas(std::move(rows));
    _levelList->ScrollTo(topRow, 0);
}

void UILevelShowController::OnFrame(float) {
    if (_levelList) _levelList->Update();
}

void UILevelShowController::OnDestroy() {
    if (_levelList) _levelList->Dispose();
    _levelList.reset();
}

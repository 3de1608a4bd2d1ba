#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "assets/tables/rows/TableShop.h"
#include "monetisation/activities/NewActivityBase.h"
#include "monetisation/activities/PiggyBankTable.h"
#include "monetisation/activities/UIPiggyBankMainController.h"
#include "platform/assets/Template.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "ui/popup/PopupOffers.h"

class UIPigBtn;

// The piggy bank: while the activity runs every committed design adds gems to a bank that fills up to its
// level's limit; from the level's purchase limit on, the bank is bought through its level's shop row,
// which moves it to the next level (0, 1, 2, then it stays at 2). The value lives on the game server and
// comes with every bag; the level is stored in the save under the activity's id, so a new activity starts
// at level 0. Without a usable configuration row (before Init, an empty "piggybank", an array of fewer than
// three entries, or a stored level outside 0..2) the limits are 0, there is no shop row, the bank is not
// buyable and counts as full. Main thread only.
class NewActivityPigBank : public NewActivityBase {
public:
    using Callback = std::function<void()>;

    static inline const std::string kResPath = "ui/activity/piggybank/uiactivitypiggybankprefab";
    static constexpr const char* kRoomListWindow = "UIChapterSelect";
    static constexpr const char* kActivitiesButtonGroup = "ActivitiesButtonGroup";
    static constexpr int kLevelCount = 3;

    std::shared_ptr<::PiggyBankTable> PiggyBankTable;
    // The show phase already re-armed the piggy popup in this run.
    static inline bool IsPopedShow = false;

    NewActivityPigBank();

    void Init() override;
    void StateShow() override;

    int32_t GetNowLevel() const;
    uint32_t GetNowPigValue() const;
    int GetNowMaxValue() const;
    int GetNowLimiValue() const;
    float GetNowScaleValue() const;
    std::optional<TableShop> GetNowPicShopTable() const;
    bool IsNowLevelMax() const;
    bool IsNowLevelLimiFinish() const;
    void ClearPigValue() const;
    std::string GetNowPigIconName() const;
    std::string GetNowPigIconName1() const;
    // After a successful purchase: the stored level rises by one while it is 0 or 1.
    void RaiseLevelAfterPurchase() const;

    // The button template (cached by the resource loader); null when it cannot be loaded.
    std::shared_ptr<engine::Template> GetPigBankIcon() const;
    // Flies the pig picture of the current level to the room-list tab's pig button, then `recall`; nothing
    // (and no `recall`) unless the tab is open. Without the picture or the button `recall` runs at once.
    void FlyPig(Callback recall) const;

    void OpenUIPiggyBankMain(UIPiggyBankMainController::BiType biType) const;
    void OpenUIPiggyBankNotice() const;
    void OpenUIPiggyBankHelp() const;
    void OpenUIPiggyBankReward() const;

    // What the popup rules read.
    PopupOffers::PigBank PopupState() const;
    // The registered piggy activity, or null.
    static std::shared_ptr<NewActivityPigBank> Current();
    // The popup rules' view of the registered piggy activity; nothing without one.
    static std::optional<PopupOffers::PigBank> PopupPigBank();

    // The open room-list tab window, or null; and the pig button under its activities group, or null.
    static engine::Ref<engine::SceneObject> RoomListWindow();
    static engine::Ref<UIPigBtn> RoomListPigBtn();

private:
    // The first configuration row when it serves the stored level; null otherwise.
    const TablePiggybank* Row() const;
    // The row's array entry of the stored level; 0 without a usable row.
    int AtLevel(const std::vector<int> TablePiggybank::*member) const;
    void OpenWindow(const std::string& name, const UIWindowArgs& args) const;
};

ENGINE_TYPE_NAME(NewActivityPigBank, "NewActivityPigBank")

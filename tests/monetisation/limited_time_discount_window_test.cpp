/*
 * Opens the limited-time discount window on a sale handed straight to the discount system and
 * checks its dates, its cells and its buttons. A test calls the fixture's sale helper first,
 * because the window fills itself from the discount and the shop table when it opens. Both systems
 * are fixture members reached through static instance pointers, set up before any window opens and
 * cleared before the members die. The later tests then read the window's own fields and click its
 * buttons by path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameTestSupport.h"
#include "monetisation/DiscountSystem.h"
#include "monetisation/IAPSubSystem.h"
#include "monetisation/ui/UILimitedTimeDiscountController.h"
#include "net/ui/UISeam.h"
#include "platform/assets/Template.h"
#include "platform/engine/Clock.h"
#include "support/UIFixture.h"
#include "ui/common/Global.h"

namespace {

// 2026-12-31 20:00 and 2027-01-09 16:00 UTC: a day later each on a clock eight hours ahead.
constexpr uint64_t kStart = 1'798'747'200'000;
constexpr uint64_t kEnd = 1'799'510'400'000;

// The shipped window over the shipped shop table, with a sale the test hands to the discount.
class LimitedTimeDiscountWindowTest : public UIFixture {
protected:
    LimitedTimeDiscountWindowTest() {
        Ready();
        GameLayer::UseTables({});
        // In this zone notation the sign is reversed: -8 means eight hours ahead of UTC. The start
        // at 20:00 becomes 04:00 on 1 January, and the end at 16:00 becomes exactly midnight on 10
        // January.
        engine::Clock::SetTimeZone("CST-8");
        DiscountSystem::Instance = &discount;
        IAPSubSystem::Instance = &iap;
        UISeam::Recorder().Clear();
    }
    ~LimitedTimeDiscountWindowTest() override {
        // The body runs before the members are destroyed, so neither pointer is left aimed at a
        // dead object.
        IAPSubSystem::Instance = nullptr;
        DiscountSystem::Instance = nullptr;
        UISeam::Recorder().Clear();
        engine::Clock::UseSystem();
    }

    // The rows are pasted as they are into the JSON array, so a caller with several rows writes
    // the commas between them.
    void Sale(const std::string& rows) {
        discount.ServerDataBack(true, "sale-1", kStart, kEnd, R"({"shopConfig":[)" + rows + "]}", false);
    }
    static std::vector<std::string> CellTexts(const UILimitedTimeDiscountController& window) {
        std::vector<std::string> texts;
        for (const auto& cell : window._allClassLimitedTimeCells) {
            texts.push_back(cell._txtBaseQuantityText->GetText() + " " + cell._txtExtraQuantityText->GetText() + " " +
                            cell._txtBuyButton->GetText());
        }
        return texts;
    }
    // Counts direct children by their own active flag; a hidden parent does not change the result.
    static int ActiveChildren(const engine::Ref<engine::SceneObject>& parent) {
        int count = 0;
        for (int index = 0; index < parent->GetTransform()->ChildCount(); ++index)
            count += parent->GetTransform()->GetChild(index)->GetSceneObject()->ActiveSelf() ? 1 : 0;
        return count;
    }

    GameLayer game;
    DiscountSystem discount;
    IAPSubSystem iap;
};

TEST_F(LimitedTimeDiscountWindowTest, TheTemplateHasEveryPathTheWindowLooksUp) {
    const auto source = Global::LoadRes<engine::Template>(UILimitedTimeDiscountController::kWindowName);
    ASSERT_TRUE(source);
    const auto copy = source->Instantiate();
    for (const std::string path :
         {"MasterContent", "MasterContentIPAD", "LimitedTimeCell", "MiddleGroup/TimerGroup/TimerText", "TopGroup/CloseButton",
          "LimitedTimeCell/QuantityGroup/BaseQuantityText", "LimitedTimeCell/QuantityGroup/ExtraQuantityText",
          "LimitedTimeCell/BugGroup/BuyButton", "LimitedTimeCell/BugGroup/BuyButton/Label",
          "LimitedTimeCell/CommodityGroup/IconImage"})
        EXPECT_TRUE(copy->GetTransform()->Find(path)) << path;
    engine::DestroyImmediate(copy);
}

TEST_F(LimitedTimeDiscountWindowTest, ShowsTheLocalDatesAndACellPerRowWithAPack) {
    // Two rows for pack 2 both get a cell; pack 99 is not in the shop table.
    Sale(R"({"id":1,"Shop_id":2,"Bonus_Gem":100},{"id":2,"Shop_id":99,"Bonus_Gem":5},)"
         R"({"id":3,"Shop_id":2,"Bonus_Gem":50},{"id":4,"Shop_id":1,"Bonus_Gem":20})");
    // Taken after the sale is loaded, so the comparison below covers only what opening the window
    // logs, including its handling of the row without a pack.
    const int errors = CapturedLog().Count(engine::LogLevel::Error);
    const engine::Ref<UILimitedTimeDiscountController> window = UILimitedTimeDiscountController::Open();
    ASSERT_TRUE(window);
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), errors);
    EXPECT_EQ(UILimitedTimeDiscountController::Open(), window) << "an open window is reused";
    EXPECT_EQ(window->uiWindowLayer, UIWindowLayer::Tips);

    EXPECT_EQ(window->_TimerText->GetText(), "2027.01.01 ~ 2027.01.10");
    // Cells keep the order of the rows. Row 2 is skipped for its unknown pack, which leaves rows
    // 1, 3 and 4; the last cell is therefore index 2 but row id 4.
    EXPECT_EQ(CellTexts(*window), (std::vector<std::string>{"330 + 100 $4.99", "330 + 50 $4.99", "60 + 20 $0.99"}));
    EXPECT_FALSE(window->LimitedTimeCell->ActiveSelf());
    EXPECT_EQ(ActiveChildren(window->MasterContent), 3);
    EXPECT_EQ(window->_allClassLimitedTimeCells[0]._tableShop.id, 2);
    EXPECT_EQ(window->_allClassLimitedTimeCells[0]._iconImage->GetSprite()->Name(), "ui_shop_iap_icon_gem_2");
    EXPECT_EQ(window->_allClassLimitedTimeCells[2]._tableLimitedTimeDiscount.id, 4);
}

TEST_F(LimitedTimeDiscountWindowTest, BuyingStartsAPurchaseAndEachOpeningRebuildsTheCells) {
    Sale(R"({"id":1,"Shop_id":2,"Bonus_Gem":100},{"id":2,"Shop_id":1,"Bonus_Gem":20})");
    engine::Ref<UILimitedTimeDiscountController> window = UILimitedTimeDiscountController::Open();
    ASSERT_TRUE(window);
    Click(window->_allClassLimitedTimeCells[0]._objLimitedTimeCell, "BugGroup/BuyButton");
    // The purchase entry answers with its box, as no store runs here; the window stays open.
    EXPECT_EQ(UISeam::Recorder().MsgBoxes().size(), 1u);
    EXPECT_TRUE(window->mIsOpen);

    // Hidden, then opened again after a logout emptied the rows: the dates stay, the old cells go.
    ASSERT_TRUE(Manager().CloseWindow(UILimitedTimeDiscountController::kWindowName, false));
    // The rows go while the window is only hidden, so the next opening has to drop cells that were
    // built from the old sale.
    discount.OnLogout();
    EXPECT_EQ(UILimitedTimeDiscountController::Open(), window);
    Frames(1);
    EXPECT_TRUE(window->_allClassLimitedTimeCells.empty());
    EXPECT_EQ(ActiveChildren(window->MasterContent), 0);
    EXPECT_EQ(window->_TimerText->GetText(), "2027.01.01 ~ 2027.01.10");

    Click(window->GetSceneObject(), "TopGroup/CloseButton");
    Frames(1);
    // The reference tests false once the window object is destroyed, so this tells a real close
    // from mere hiding.
    EXPECT_FALSE(window);
}

}  // namespace

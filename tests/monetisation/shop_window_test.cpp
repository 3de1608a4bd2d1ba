/*
 * Runs the shop window over small fixture tables, with no store or game server behind it, and
 * reads back what the player would see: rows, marks, pages and message boxes. The fixture installs
 * its own discount and purchase objects as the global instances, and the window reads them while
 * it builds its rows. Tests therefore set the sale or the ad policy first, then open the window,
 * and close it before they try another setup. Taps go through the row's real button and need a
 * stepped frame after opening, so that the list is laid out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/LocaleConfigManager.h"
#include "game/GameTestSupport.h"
#include "monetisation/DiscountSystem.h"
#include "monetisation/IAPSubSystem.h"
#include "monetisation/ads/AdsSubsystem.h"
#include "monetisation/ui/UIShopController.h"
#include "net/ui/UISeam.h"
#include "platform/ui/Button.h"
#include "support/ScriptedPlayer.h"
#include "support/UIFixture.h"
#include "ui/dialogs/UIMsgBoxController.h"

namespace {

using testsupport::ScriptedPlayer;

// Packs 1 and 2 share the amount 500, so they are told apart by price and mark. Pack 3 has
// show_in_shop false and must not turn up in any expected list. A best_deal of 2 shows FlagPopular
// and 0 shows no mark.
constexpr const char* kShopRows =
    R"([{"id":1,"price":"4.99","amount":500,"best_deal":2,"show_in_shop":true,"product_id":"p1"},)"
    R"({"id":2,"price":"0.99","amount":500,"best_deal":0,"show_in_shop":true,"product_id":"p2"},)"
    R"({"id":3,"price":"9.99","amount":900,"best_deal":3,"show_in_shop":false,"product_id":"p3"}])";
// Cur_id picks the list: 1002 goes to the cash rows and 1001 to the energy rows. The 1003 offer is
// in the table to show that it appears in neither. A Best_deal of 1 shows FlagCheap.
constexpr const char* kGameShopRows =
    R"([{"id":1,"Cur_id":1002,"Amount":500,"Price":"50","Best_deal":1},)"
    R"({"id":2,"Cur_id":1001,"Amount":10,"Price":"5","Best_deal":0},)"
    R"({"id":3,"Cur_id":1003,"Amount":7,"Price":"1","Best_deal":0}])";

// The shipped shop window over fixture tables, with a sale the test hands to the discount and a player
// whose gem balance the test sets; no store and no game server answer.
class ShopWindowTest : public UIFixture {
protected:
    ShopWindowTest() {
        Ready();
        GameLayer::UseTables({{"shop", kShopRows}, {"game_shop", kGameShopRows}});
        EXPECT_TRUE(LocaleConfigManager::Registered().InitLocaleConfig());
        // The global pointers refer to members of this fixture, so they are valid only as long as
        // the test object lives.
        DiscountSystem::Instance = &discount;
        IAPSubSystem::Instance = &iap;
        UISeam::Recorder().Clear();
    }
    ~ShopWindowTest() override {
        // Runs before the members are destroyed, so no global pointer is left aimed at a dead
        // discount or purchase object.
        IAPSubSystem::Instance = nullptr;
        DiscountSystem::Instance = nullptr;
        UISeam::Recorder().Clear();
    }

    // Pack 1 gets 100 bonus gems, now or at another time.
    void Sale(bool running) {
        const uint64_t now = MirelSDK::APIManager::Instance()->GetServerTime();
        // With a server time of 5000 a running sale starts at 4000 and ends at 3604000, so now
        // lies inside it. The other case starts at 6000, so the same sale is known but has not
        // begun.
        const uint64_t start = running ? now - 1000 : now + 1000;
        discount.ServerDataBack(true, "sale-1", start, start + 3'600'000,
                                R"({"shopConfig":[{"id":1,"Shop_id":1,"Bonus_Gem":100}]})", false);
    }
    void SetGems(uint32_t gems) {
        // A fresh bag with just its gems set goes in by the way received bags take; its other
        // balances stay at their protobuf defaults.
        auto bag = std::make_shared<Bag>();
        bag->set_gem(gems);
        game.User().OnBagReceived(bag);
    }
    static engine::Ref<UIShopController> Shop() { return Manager().GetOpenedWindow<UIShopController>(); }
    static engine::Ref<UIMsgBoxController> Box() { return Manager().GetOpenedWindow<UIMsgBoxController>(); }
    // The shown rows of the list holding `temp`: "amount|price|marks shown".
    static std::vector<std::string> Rows(const engine::Ref<engine::SceneObject>& temp, const std::string& group) {
        std::vector<std::string> rows;
        const engine::Ref<engine::Transform> list = temp->GetTransform()->Parent();
        for (int index = 0; index < list->ChildCount(); ++index) {
            const engine::Ref<engine::SceneObject> row = list->GetChild(index)->GetSceneObject();
            // Leaves out the hidden template, which sits in the list beside its clones.
            if (!row->ActiveSelf()) continue;
            std::string marks;
            for (const char* mark : {"FlagCheap", "FlagPopular", "FlagOnSale"})
                if (row->GetTransform()->Find(mark)->GetSceneObject()->ActiveSelf()) marks += mark;
            rows.push_back(TextAt(row, group + "/NumberText_Old") + "|" + TextAt(row, "BuyButton/NumberText_Old") + "|" +
                           marks);
        }
        return rows;
    }
    static engine::Ref<engine::SceneObject> ShownRow(const engine::Ref<engine::SceneObject>& temp, int shown) {
        const engine::Ref<engine::Transform> list = temp->GetTransform()->Parent();
        for (int index = 0; index < list->ChildCount(); ++index) {
            const engine::Ref<engine::SceneObject> row = list->GetChild(index)->GetSceneObject();
            // The counter drops only on visible rows because the test for ActiveSelf comes first.
            // For a hidden template followed by rows A and B, asking for 1 passes the template,
            // lowers the count to 0 at A and returns B.
            if (row->ActiveSelf() && shown-- == 0) return row;
        }
        // An index past the visible rows gives an empty reference, which Buy turns into a readable
        // failure.
        return {};
    }

    // Taps the "Buy" of the row as the player does.
    static ::testing::AssertionResult Buy(const engine::Ref<engine::SceneObject>& row) {
        if (!row) return ::testing::AssertionFailure() << "no such row";
        return ScriptedPlayer::TapNow(row->GetTransform()->Find("BuyButton")->GetSceneObject());
    }
    // Without an open box this gives an empty text, so a comparison fails instead of reaching
    // through an empty reference.
    static std::string BoxContent() { return Box() ? TextAt(Box()->GetSceneObject(), "TxtContent") : ""; }

    GameLayer game;
    DiscountSystem discount;
    IAPSubSystem iap;
};

TEST_F(ShopWindowTest, TheGemPageShowsTheShopPacksWithTheirMarksPricesAndSaleBonus) {
    struct Case {
        bool running;
        std::vector<std::string> rows;
    };
    // Pack 1 is the one named in the sale. Its bonus is added in colour behind the amount while
    // the sale runs, and is absent before the start; pack 2 reads the same in both cases.
    const Case cases[] = {
        {true, {"500<color=#F92705>+100</color>|4.99|FlagPopular", "500|0.99|"}},
        {false, {"500|4.99|FlagPopular", "500|0.99|"}},
    };
    for (const Case& c : cases) {
        Sale(c.running);
        UIShopController::PopupGem(7);
        ASSERT_TRUE(Shop());
        EXPECT_EQ(Rows(Shop()->_goGemItemTemp, "GemGroup"), c.rows) << c.running;
        EXPECT_TRUE(Shop()->_goGemPage->ActiveSelf());
        EXPECT_FALSE(Shop()->_goCashPage->ActiveSelf());
        EXPECT_EQ(UIShopController::_popUpRoomId, 7);
        // Each round ends with the window closed, so the next PopupGem builds its rows under the
        // new sale state.
        Shop()->CloseWindowWithinUIMgr(true);
        Frames(1);
    }

    // Buying a pack runs the purchase entry, which answers with its box here.
    UIShopController::PopupGem(7);
    Frames(1);  // the list lays its rows out in the frame, before the player sees them
    ASSERT_TRUE(Buy(ShownRow(Shop()->_goGemItemTemp, 0)));
    EXPECT_EQ(UISeam::Recorder().MsgBoxes().size(), 1u);
}

TEST_F(ShopWindowTest, TheCashPageListsCashAndEnergyAndSendsShortPlayersToTheGemPage) {
    int cancels = 0;
    UIShopController::PopupCash(3);
    ASSERT_TRUE(Shop());
    EXPECT_TRUE(Shop()->_goCashPage->ActiveSelf());
    EXPECT_EQ(Rows(Shop()->_goCashItemTemp, "MoneyGroup"), (std::vector<std::string>{"500|50|FlagCheap"}));
    EXPECT_EQ(Rows(Shop()->_goEnegyItemTemp, "KeyGroup"), (std::vector<std::string>{"10|5|"}));

    // An energy offer asks about energy, not cash.
    ASSERT_TRUE(Buy(ShownRow(Shop()->_goEnegyItemTemp, 0)));
    Frames(1);
    EXPECT_EQ(BoxContent(), LocaleConfigManager::Registered().GetLocalizedStringWithFormats(
                                "&key.UI_ENERGY_BUY_CONFIRM_Content", {FormatArg("5"), FormatArg(10)}));
    // The energy question is closed without an answer, so that Box() next finds the cash question
    // and not this one.
    Box()->CloseWindowWithinUIMgr(true);
    Frames(1);

    // 40 gems for 50: the question, then the shortage box, whose OK opens the gem page.
    SetGems(40);
    ASSERT_TRUE(Buy(ShownRow(Shop()->_goCashItemTemp, 0)));
    Frames(1);
    ASSERT_TRUE(Box());
    EXPECT_EQ(BoxContent(), LocaleConfigManager::Registered().GetLocalizedStringWithFormats(
                                "&key.UI_CASH_BUY_CONFIRM_Content", {FormatArg("50"), FormatArg(500)}));
    // Confirming does not buy anything here. The balance is compared after the question, so a
    // second box takes the place of the first.
    Click(Box()->GetSceneObject(), "BtnSure");
    Frames(1);
    ASSERT_TRUE(Box());
    EXPECT_EQ(TextAt(Box()->GetSceneObject(), "TxtContent"), "Not enough gems.");
    Click(Box()->GetSceneObject(), "BtnSure");
    EXPECT_TRUE(Shop()->_goGemPage->ActiveSelf());
    EXPECT_TRUE(Shop()->_toggleGem->IsOn());
    // The room given to PopupCash survives the move to the gem page through the shortage box.
    EXPECT_EQ(UIShopController::_popUpRoomId, 3);

    // PopupGem over the open shop swaps the close action; the close button runs it, then closes.
    UIShopController::PopupGem(3, [&] { ++cancels; });
    // The tab switches pages inside the open window and must not run the close action; the count
    // of 1 at the end covers this too.
    ASSERT_TRUE(ScriptedPlayer::TapNow(Shop()->_toggleCash->GetSceneObject()));
    EXPECT_TRUE(Shop()->_goCashPage->ActiveSelf());
    EXPECT_FALSE(Shop()->_goGemPage->ActiveSelf());
    Click(Shop()->GetSceneObject(), "MasterContent/CloseButton");
    Frames(1);
    // Exactly one call: neither the swap of the action nor the tab change ran it, and the close
    // button did not run it twice.
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(Shop());
}

}  // namespace

namespace {

// The video row's visible clones below its hidden template.
std::vector<engine::Ref<engine::SceneObject>> VideoRows(const engine::Ref<UIShopController>& shop) {
    std::vector<engine::Ref<engine::SceneObject>> rows;
    const engine::Ref<engine::Transform> list = shop->_goAdsItemTemp->GetTransform()->Parent();
    for (int index = 0; index < list->ChildCount(); ++index) {
        const engine::Ref<engine::SceneObject> row = list->GetChild(index)->GetSceneObject();
        if (row->ActiveSelf()) rows.push_back(row);
    }
    return rows;
}

TEST_F(ShopWindowTest, TheVideoRowComesWithAnAdConfigurationAndIsOffOrOnAsDecidedWhenBuilt) {
    UIShopController::PopupGem(0);
    ASSERT_TRUE(Shop());
    EXPECT_TRUE(VideoRows(Shop()).empty()) << "no ad policy, no row";
    // The row is decided while the window is built, so the ad policy is set up between two windows
    // and not under an open one.
    Shop()->CloseWindowWithinUIMgr(true);
    Frames(1);

    AdsSubsystem ads;  // no ads core: no video is loaded
    ads.ToGlobal();
    ads.OnGameResReady();
    ads.Open = true;
    UIShopController::PopupGem(0);
    ASSERT_TRUE(Shop());
    const auto rows = VideoRows(Shop());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(TextAt(rows[0], "CashGroup/NumberText_Old"), "100") << "the configured reward as a bare number";
    // The row is there because an ad configuration exists, but no video is loaded, so its button
    // is shown and cannot be pressed.
    EXPECT_FALSE(rows[0]->GetTransform()->Find("FreeButton")->GetSceneObject()->GetComponent<engine::Button>()->Interactable());
    // Closed while the local ad policy is still alive, since that object ends with the test body.
    Shop()->CloseWindowWithinUIMgr(true);
    Frames(1);
}

}  // namespace

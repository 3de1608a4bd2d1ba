/*
 * Buys cash and energy with gems against a local server, and checks the requests it received, the
 * balances on both sides and what the player sees afterwards. Gems sets the two balances
 * separately, the test clicks through the dialogs, and PlayUntil runs frames until the reply has
 * had its effect.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "assets/LocaleConfigManager.h"
#include "game/GameTestSupport.h"
#include "home/home_api.pb.h"
#include "game/player/UserUtils.h"
#include "monetisation/ui/InHomeBottomBar.h"
#include "monetisation/ui/UINoEnoughEnergyController.h"
#include "monetisation/ui/UIShopController.h"
#include "net/api/APIEnvironment.h"
#include "net/api/APIManager.h"
#include "platform/engine/Clock.h"
#include "support/LocalServerFixture.h"
#include "support/UIFixture.h"
#include "ui/dialogs/UIMsgBoxController.h"
#include "ui/lobby/UIPublicRewardPanelController.h"

namespace {

// The shipped shop window over the shipped tables against the local server, logged in, with the reward
// panel reachable; the player's gems on the server and on the client set by the test.
class ShopWindowServerTest : public UIFixture {
protected:
    ShopWindowServerTest() : session(DataFolder()) {
        // The login is seeded before Ready, so that it is in place when the rest is set up.
        player = session.SeedLogin().playerId;
        MirelSDK::APIEnvironment::Reachability = [] { return 2; };
        Ready();
        GameLayer::UseTables({});
        EXPECT_TRUE(LocaleConfigManager::Registered().InitLocaleConfig());
        // These hooks make the reward panel reachable; they are global, so the destructor removes
        // them.
        UIPublicRewardPanelController::InstallHooks();
        MirelSDK::APIManager::Instance();
        Frames(1);
    }
    ~ShopWindowServerTest() override {
        UIPublicRewardPanelController::UninstallHooks();
        MirelSDK::APIEnvironment::Reset();
    }

    void Gems(uint32_t onServer, uint32_t onClient) {
        // Only the gem count changes; the client gets the rest of the server's bag as it is.
        // Different numbers, such as 0 and 60, let the client start a purchase that the server
        // then refuses.
        Bag bag = session.Server().Bags().BagOf(player);
        bag.set_gem(onServer);
        session.Server().Bags().SetBag(player, bag);
        auto shown = std::make_shared<Bag>(bag);
        shown->set_gem(onClient);
        game.User().OnBagReceived(shown);
    }
    bool PlayUntil(const std::function<bool()>& done) {
        const auto step = std::chrono::duration_cast<engine::Clock::Duration>(std::chrono::duration<float>(0.1f));
        return TheEngine().RunUntil(
            [&] {
                // The engine clock moves by the same 0.1 s as the frame, so waits measured by
                // either keep pace.
                engine::Clock::Advance(step);
                return done();
            },
            300, 0.1f);
    }
    // Buys the second cash offer (3000 cash for 50 gems) and confirms.
    void BuyLargeCash() {
        UIShopController::PopupCash(0);
        const auto shop = Manager().GetOpenedWindow<UIShopController>();
        ASSERT_TRUE(shop);
        const auto list = shop->_goCashItemTemp->GetTransform()->Parent();
        ASSERT_EQ(list->ChildCount(), 3) << "the hidden template and two cash offers";
        // Child 0 is the template and child 1 the first offer, so the second offer is child 2.
        Click(list->GetChild(2)->GetSceneObject(), "BuyButton");
        Frames(1);
        ASSERT_TRUE(Box());
        Click(Box()->GetSceneObject(), "BtnSure");
    }
    // The confirmation and the failure message are both windows of this class, so a test that
    // waits for one of them has to check its text.
    static engine::Ref<UIMsgBoxController> Box() { return Manager().GetOpenedWindow<UIMsgBoxController>(); }
    static engine::Ref<UIPublicRewardPanelController> Panel() {
        return Manager().GetOpenedWindow<UIPublicRewardPanelController>();
    }

    LocalServerSession session;
    int64_t player = 0;
    GameLayer game;
};

// The offer costs 50 of the 60 gems, so the server and the client must both end at 10.
TEST_F(ShopWindowServerTest, BuyingCashWithEnoughGemsExchangesOnTheServerAndShowsTheRewardPanel) {
    Gems(60, 60);
    BuyLargeCash();
    ASSERT_TRUE(PlayUntil([] { return static_cast<bool>(Panel()); }));
    ASSERT_EQ(session.Received<CExchangeProduct>().size(), 1u);
    EXPECT_EQ(session.Received<CExchangeProduct>()[0].product_id(), 2u);
    EXPECT_EQ(TextAt(Panel()->GetSceneObject(), "RewardSimple/Amount"), "+ 3000");
    EXPECT_EQ(TextAt(Panel()->GetSceneObject(), "TxtContent"), "You got 3000 cash!");
    EXPECT_EQ(session.Server().Bags().BagOf(player).gem(), 10u);
    EXPECT_EQ(game.User().Gem(), 10);
}

TEST_F(ShopWindowServerTest, AServerRefusalShowsTheFailureBoxAndTheBalancesStay) {
    Gems(0, 60);  // the client believes it can pay; the server decides
    const int64_t cash = game.User().Cash();
    BuyLargeCash();
    ASSERT_TRUE(PlayUntil([] { return Box() && TextAt(Box()->GetSceneObject(), "TxtContent") == "The purchase failed."; }));
    EXPECT_FALSE(Panel());
    // The client still shows its own 60, so nothing was taken off ahead of the server's answer.
    EXPECT_EQ(game.User().Gem(), 60);
    EXPECT_EQ(game.User().Cash(), cash);
}

// The decorating screen's bar as the energy dialog reaches it: counts the resumed commits.
struct ResumeCounter : InHomeBottomBar {
    int resumes = 0;
    void TryBuyItemOneByOne() override { ++resumes; }
    void GiveUp() override {}
};

TEST_F(ShopWindowServerTest, EnoughGemsForTheMissingEnergyExchangeThemAndTheCommitResumesAfterTheReply) {
    ResumeCounter bar;
    // The dialog reaches the bar through this global pointer, so it is set before the dialog
    // opens.
    InHomeBottomBar::Fill(&bar);
    Gems(30, 30);
    // The price of 7 missing energy comes from the game's own conversion, so the checks below do
    // not depend on the rate as long as 30 gems cover it.
    const uint64_t price = static_cast<uint64_t>(UserUtils::Enegy2Gem(7));
    UINoEnoughEnergyController::Popup(price);
    const auto dialog = Manager().GetOpenedWindow<UINoEnoughEnergyController>();
    ASSERT_TRUE(dialog);
    Click(dialog->GetSceneObject(), "BtnBuy");
    EXPECT_FALSE(Manager().GetOpenedWindow<UINoEnoughEnergyController>()) << "closed before the reply";
    // The commit has to wait for the reply: no resume yet here, and one after it.
    EXPECT_EQ(bar.resumes, 0);
    ASSERT_TRUE(PlayUntil([&] { return bar.resumes == 1; }));
    ASSERT_EQ(session.Received<CCurExchange>().size(), 1u);
    const CCurExchange sent = session.Received<CCurExchange>()[0];
    // 1003 is the currency given and 1001 the one received.
    EXPECT_EQ(sent.use_cur_id(), 1003u);
    EXPECT_EQ(sent.use_amount(), price);
    EXPECT_EQ(sent.get_cur_id(), 1001u);
    EXPECT_EQ(session.Server().Bags().BagOf(player).gem(), 30 - price);
    // bar is a local, so the pointer is cleared before it goes out of scope.
    InHomeBottomBar::Fill(nullptr);
}

}  // namespace

/*
 * Pushes player balances into the game layer and checks what the lobby top bar makes of them:
 * label texts, timed count-ups, rating format, icon geometry, button clicks and listener lifetime.
 * The fixture gives the player a first bag and installs the bar's global hooks before a test opens
 * the window; its destructor takes the hooks out again. Later calls to `Bag` act as balance
 * updates, which an unfrozen bar shows at once and a frozen one ignores until a count-up runs.
 * Count-ups advance with `Frames`, so elapsed time is frames times 0.1 s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/GameTestSupport.h"
#include "game/player/ShopMonetisation.h"
#include "game/player/ShopMonetisationRecorder.h"
#include "game/player/UserData.h"
#include "support/UIFixture.h"
#include "ui/common/Global.h"
#include "ui/lobby/UILobbyTopController.h"

namespace {

using Top = UILobbyTopController;

// The shipped top bar over a player with 30 energy, 1000 cash and 20 gems.
class LobbyTopTest : public UIFixture {
protected:
    LobbyTopTest() {
        Ready();
        Bag(30, 1000, 20, 0);
        Top::InstallHooks();
    }
    ~LobbyTopTest() override { Top::UninstallHooks(); }

    void Bag(uint32_t energy, uint32_t cash, uint32_t gem, float rating) {
        // The global qualifier is needed: inside this method plain `Bag` names the method itself,
        // not the message type.
        auto bag = std::make_shared<::Bag>();
        bag->set_energy(energy);
        bag->set_cash(cash);
        bag->set_gem(gem);
        bag->set_average_score(rating);
        game.User().OnBagReceived(bag);
    }
    static engine::Ref<Top> Open() {
        return Manager().OpenWindow(Top::kWindowName, UIWindowType::PopupTip, UIWindowLayer::MainTopBar).As<Top>();
    }
    static std::vector<std::string> Shown(const engine::Ref<Top>& bar) {
        return {bar->BtnKeyTxt->GetText(), bar->BtnCashTxt->GetText(), bar->BtndiamondTxt->GetText()};
    }
    using Texts = std::vector<std::string>;

    // As a member it is built before the fixture's constructor body runs, which is what lets that
    // body call `Bag` already.
    GameLayer game;
};

TEST_F(LobbyTopTest, TheBarShowsTheBalancesAndFollowsThemUnlessFrozen) {
    const auto bar = Open();
    ASSERT_TRUE(bar);
    EXPECT_EQ(Shown(bar), (Texts{"30", "1000", "20"}));
    EXPECT_EQ(bar->BtnRateTxt->GetText(), ".00");
    Bag(31, 1000, 20, 0);
    EXPECT_EQ(Shown(bar), (Texts{"31", "1000", "20"}));

    bar->SetBanRefresh(true);
    // Energy repeats its current 31 and just cash moves, so the unchanged 1000 below is the proof
    // of the freeze.
    Bag(31, 1500, 20, 0);
    EXPECT_EQ(Shown(bar), (Texts{"31", "1000", "20"}));
}

TEST_F(LobbyTopTest, AForcedCountUpFollowsTheCurveAndEndsOnTheBalances) {
    const auto bar = Open();
    bar->SetBanRefresh(true);
    Bag(30, 1500, 10, 0);
    // One frame runs first so that the count-up starts with a 0.1 s frame behind it.
    Frames(1, 0.1f);
    bar->RefreshData(1, true);  // as from a frame of 0.1 s
    Frames(5, 0.1f);            // t = 0.5 s
    // Cash is at 1000 + 500 * 0.875 = 1437.5 and shows as 1437, gems at 11.25 show as 11:
    // fractions are dropped while counting.
    EXPECT_EQ(Shown(bar), (Texts{"30", "1437", "11"}));  // 20 - 10 * 0.875 counts down
    Frames(6, 0.1f);
    EXPECT_EQ(Shown(bar), (Texts{"30", "1500", "10"}));
}

TEST_F(LobbyTopTest, AFlightsLandingCountsTheFrozenBarUpAndUnfreezesIt) {
    const auto bar = Open();
    bar->SetBanRefresh(true);
    Bag(30, 1500, 20, 0);
    Global::Hooks().lobbyTopCountUp();
    EXPECT_FALSE(bar->_banRefresh);
    // The freeze is lifted immediately, but the label moves only as frames pass.
    EXPECT_EQ(Shown(bar)[1], "1000");
    Frames(12, 0.1f);
    EXPECT_EQ(Shown(bar)[1], "1500");
}

TEST_F(LobbyTopTest, TheTargetIsReadAgainEveryFrame) {
    const auto bar = Open();
    // Started with nothing to count, from 1000 to 1000. A target remembered from here would pull
    // the label back to 1000 after the bag below.
    bar->RefreshData(1, false);
    Frames(2, 0.1f);
    Bag(30, 2000, 20, 0);  // not frozen: shown at once, then the running count-up goes on towards it
    Frames(10, 0.1f);
    EXPECT_EQ(Shown(bar)[1], "2000");
}

TEST_F(LobbyTopTest, RatingsUseTwoDecimalsWithoutALeadingZeroAndRoundHalvesAwayFromZero) {
    // 0.125 and 4.625 are exact in binary, so they are true halves; rounding to even would give
    // .12 and 4.62 instead.
    const std::vector<std::pair<float, std::string>> cases{
        {0.0f, ".00"}, {0.5f, ".50"}, {3.456f, "3.46"}, {10.0f, "10.00"}, {0.125f, ".13"}, {4.625f, "4.63"}};
    for (const auto& [rating, text] : cases) EXPECT_EQ(Top::FormatRating(rating), text) << rating;
}

TEST_F(LobbyTopTest, IconPositionsAreGivenForCashAndGemsOnly) {
    EXPECT_EQ(Top::GetIconPosition(UserData::ResourceType::Cash), glm::vec3(0));  // no bar
    const auto bar = Open();
    EXPECT_EQ(Top::GetIconPosition(UserData::ResourceType::Cash), bar->_cashIcon->GetTransform()->Position());
    EXPECT_EQ(Top::GetIconPosition(UserData::ResourceType::Gem), bar->_gemIcon->GetTransform()->Position());
    EXPECT_EQ(Top::GetIconPosition(UserData::ResourceType::Energy), glm::vec3(0));
    EXPECT_EQ(Top::GetIconRectSizeDelta(UserData::ResourceType::Gem), glm::vec2(62, 62));
    EXPECT_EQ(Top::GetIconRectSizeDelta(UserData::ResourceType::Energy), glm::vec2(0));
}

TEST_F(LobbyTopTest, ButtonsOpenTheShopPagesAndTheBackButtonRunsItsAction) {
    const auto bar = Open();
    const auto window = bar->GetSceneObject();
    Click(window, "Top/BtnKey/Button");
    Click(window, "Top/BtnCash/Button");
    Click(window, "Top/Btndiamond/Button");
    // Three clicks count as two cash-page openings and one gem-page opening, not as one page per
    // button.
    EXPECT_EQ(ShopMonetisation::Recorder().cashPages, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(ShopMonetisation::Recorder().gemPages.size(), 1u);

    int backs = 0;
    Global::SetLobbyTopBackBtn(true, [&] { ++backs; });
    EXPECT_TRUE(bar->BtnBack->ActiveSelf());
    Click(window, "Top/BtnBack");
    // A null action replaces the counting one, so the next click must be harmless and leave
    // `backs` at 1.
    Global::SetLobbyTopBackBtn(true, nullptr);
    Click(window, "Top/BtnBack");
    EXPECT_EQ(backs, 1);

    bar->SetBtnAddState(false);
    EXPECT_FALSE(bar->BtnKey->ActiveSelf() || bar->BtnCash->ActiveSelf() || bar->BtnDiamond->ActiveSelf());
}

TEST_F(LobbyTopTest, ReopeningKeepsOneBalanceListenerAndClosingRemovesIt) {
    const auto bar = Open();
    Open();  // the open bar again: a second listener would outlive the close below
    Bag(40, 1000, 20, 0);
    EXPECT_EQ(Shown(bar)[0], "40");
    Manager().CloseWindow(Top::kWindowName, false);
    // `bar` still refers to the closed window, so its label can be read: staying at 40 shows that
    // this bag no longer reaches it.
    Bag(50, 1000, 20, 0);
    EXPECT_EQ(Shown(bar)[0], "40");
}

}  // namespace

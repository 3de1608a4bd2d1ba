#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/GameTestSupport.h"
#include "game/player/UserUtils.h"
#include "assets/LocaleConfigManager.h"
#include "monetisation/ui/InHomeBottomBar.h"
#include "monetisation/ui/InHomeBottomMonetisation.h"
#include "monetisation/ui/UINoEnoughEnergyController.h"
#include "monetisation/ui/UIShopController.h"
#include "platform/json/Json.h"
#include "screens/vote/UIVoteController.h"
#include "support/SourceDir.h"
#include "support/UIFixture.h"
#include "ui/dialogs/UIMsgBoxController.h"
#include "ui/lobby/UILobbyBottomController.h"

namespace {

std::vector<std::string>* g_calls = nullptr;

// Rides on the voting tab's asset: records the tab's opening.
class VotingTabProbe : public engine::Component {
public:
    std::shared_ptr<engine::Component> Clone() const override { return std::make_shared<VotingTabProbe>(*this); }

protected:
    void OnEnable() override {
        if (g_calls) g_calls->push_back("voting tab");
    }
};

struct RecordingBar : InHomeBottomBar {
    void TryBuyItemOneByOne() override { g_calls->push_back("resume"); }
    void GiveUp() override { g_calls->push_back("give up"); }
};

}  // namespace

ENGINE_REGISTER_COMPONENT(VotingTabProbe, "VotingTabProbe")

namespace {

// The shipped dialog over the shipped tables (EnergyValue 3), a player with a set gem balance, a stand-in
// decorating screen bar and the voting tab with a probe on it; no game server answers, so every exchange
// fails.
class NoEnoughEnergyDialogTest : public UIFixture {
protected:
    NoEnoughEnergyDialogTest() {
        std::ifstream shipped(SourceDir() / "content/UI/Vote/UIVote.json");
        engine::json::Json tab = engine::json::Json::parse(shipped);
        tab["root"]["components"].push_back({{"type", "VotingTabProbe"}});
        Write("UI/Test/UIVote.json", tab.dump());
        Ready();
        GlobalData::g_pathFile.DicPathFileOther["UIVote"] = "UI/Test/UIVote";
        GameLayer::UseTables({});
        EXPECT_TRUE(LocaleConfigManager::Registered().InitLocaleConfig());
        g_calls = &calls;
    }
    ~NoEnoughEnergyDialogTest() override {
        InHomeBottomBar::Fill(nullptr);
        g_calls = nullptr;
    }

    void SetGems(uint32_t gems) {
        auto bag = std::make_shared<Bag>();
        bag->set_gem(gems);
        game.User().OnBagReceived(bag);
    }
    static engine::Ref<UINoEnoughEnergyController> Dialog() {
        return Manager().GetOpenedWindow<UINoEnoughEnergyController>();
    }
    static engine::Ref<UIMsgBoxController> Box() { return Manager().GetOpenedWindow<UIMsgBoxController>(); }
    // Opens the dialog for a commit costing 12 energy with 5 left: 7 missing, 21 gems.
    void OpenForMissingEnergy() {
        UINoEnoughEnergyController::Popup(static_cast<uint64_t>(UserUtils::Enegy2Gem(12 - 5)));
        ASSERT_TRUE(Dialog());
    }

    GameLayer game;
    RecordingBar bar;
    std::vector<std::string> calls;
};

TEST_F(NoEnoughEnergyDialogTest, ShowsThePriceAndBuysOnlyWithEnoughGems) {
    OpenForMissingEnergy();
    EXPECT_EQ(Dialog()->uiWindowLayer, UIWindowLayer::Tips);
    EXPECT_EQ(Dialog()->_needGem, 21);
    EXPECT_EQ(TextAt(Dialog()->GetSceneObject(), "Txt"), "Not enough energy. Use 21 gems instead?");

    // 20 gems: the shortage box, whose OK opens the gem page; the dialog closes at once.
    SetGems(20);
    Click(Dialog()->GetSceneObject(), "BtnBuy");
    Frames(1);
    EXPECT_FALSE(Dialog());
    ASSERT_TRUE(Box());
    EXPECT_EQ(TextAt(Box()->GetSceneObject(), "TxtContent"), "Not enough gems.");
    Click(Box()->GetSceneObject(), "BtnSure");
    const engine::Ref<UIShopController> shop = Manager().GetOpenedWindow<UIShopController>();
    ASSERT_TRUE(shop);
    EXPECT_TRUE(shop->_goGemPage->ActiveSelf());
    EXPECT_FALSE(shop->_onCancel);
    shop->CloseWindowWithinUIMgr(true);

    // 21 gems: the exchange goes out and the dialog closes before any reply; a failed exchange does
    // not resume the commit.
    InHomeBottomBar::Fill(&bar);
    SetGems(21);
    OpenForMissingEnergy();
    Click(Dialog()->GetSceneObject(), "BtnBuy");
    EXPECT_FALSE(Dialog());
    Frames(5);
    EXPECT_FALSE(Box());
    EXPECT_TRUE(calls.empty());
}

TEST_F(NoEnoughEnergyDialogTest, RatingLeavesTheRoomBeforeTheVotingTabOpens) {
    InHomeBottomBar::Fill(&bar);
    OpenForMissingEnergy();
    Click(Dialog()->GetSceneObject(), "BtnRating");
    EXPECT_EQ(calls, (std::vector<std::string>{"give up", "voting tab"}));
    EXPECT_FALSE(Dialog());

    // Away from the decorating screen only the tab opens; the close button just closes.
    calls.clear();
    InHomeBottomBar::Fill(nullptr);
    Manager().CloseWindow(UILobbyBottomController::kWindowName, true);  // the next opening selects afresh
    Manager().CloseWindow(UIVoteController::kWindowName, true);         // and makes the tab anew
    Frames(1);
    OpenForMissingEnergy();
    Click(Dialog()->GetSceneObject(), "BtnRating");
    EXPECT_EQ(calls, (std::vector<std::string>{"voting tab"}));
    Frames(1);
    OpenForMissingEnergy();
    Click(Dialog()->GetSceneObject(), "BtnClose");
    Frames(1);
    EXPECT_FALSE(Dialog());
}

TEST_F(NoEnoughEnergyDialogTest, WithoutTheMixTableThePriceIsZero) {
    GameLayer::UseTables({{"mixconfig", "[]"}});
    OpenForMissingEnergy();
    EXPECT_EQ(Dialog()->_needGem, 0);
}

}  // namespace

namespace {

// The decorating screen reaches the dialog through monetisation's side of its seam, which is the shop's
// bar only while a screen is open.
TEST_F(NoEnoughEnergyDialogTest, TheDecoratingScreensShortageOpensTheDialog) {
    InHomeBottomMonetisation monetisation;
    DecoratingMonetisation::Fill(&monetisation);
    DecoratingMonetisation::Get().PopupNoEnoughEnergy(21);
    ASSERT_TRUE(Dialog());
    EXPECT_EQ(Dialog()->_needGem, 21);

    DecoratingMonetisation::Get().SetOpenedScreen(nullptr);
    EXPECT_EQ(InHomeBottomBar::Opened(), nullptr);
    DecoratingMonetisation::Fill(nullptr);
}

}  // namespace

/*
 * Plays the daily award from popup to closing against a local server: the cells for passed days
 * and today, the plain claim, the advert claim, refusals and lost connections, and a logout in the
 * middle of the closing. A test sets the daily state on the server, lets the popup rules open the
 * window, taps a button and then advances the engine until the window, the flight or the top bar
 * shows the result. Input is switched off during the closing, so several tests end by checking
 * that it is on again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UITestWindows.h"
#include "assets/LocaleConfigManager.h"
#include "framework/utils/AwardItem.h"
#include "game/GameTestSupport.h"
#include "home/home_api.pb.h"
#include "net/api/APIEnvironment.h"
#include "net/api/APIManager.h"
#include "platform/engine/Clock.h"
#include "platform/ui/EventSystem.h"
#include "support/LocalServerFixture.h"
#include "support/ScriptedPlayer.h"
#include "ui/PopupSubSystem.h"
#include "ui/dialogs/UIPublicTextFlyController.h"
#include "ui/lobby/UIAnimationController.h"
#include "ui/lobby/UIDailyAward.h"
#include "ui/lobby/UIDailyAwardController.h"
#include "ui/lobby/UILobbyTopController.h"
#include "ui/popup/UIPopupManager.h"

namespace {

using testsupport::ScriptedPlayer;

using Daily = UIDailyAwardController;

// Has nothing to offer in any of its answers, so no promotion, pig bank or discount gets in the
// way of the daily award.
class NoOffers : public PopupOffers {
public:
    void TryPopupPromotionPack() override {}
    std::optional<PigBank> GetPigBank() override { return std::nullopt; }
    bool IsInDiscountTime() override { return false; }
};

// The shipped daily award, top bar and flight over a test room list, against the local server (logged
// in), its daily state set by the test; the ad policy scripted.
class DailyAwardTest : public UIWindowsFixture {
protected:
    // The login is seeded first, because the server state is filed under its player id. Window
    // templates and tables are ready and the hooks installed before the first window opens; the
    // lobby windows come last, as the daily award pops up over them.
    DailyAwardTest() : session(DataFolder()) {
        player = session.SeedLogin().playerId;
        MirelSDK::APIEnvironment::Reachability = [] { return 2; };
        AddWindow("UIChapterSelect");
        UseSave();
        ReadyWindows();
        GameLayer::UseTables({});
        EXPECT_TRUE(LocaleConfigManager::Registered().InitLocaleConfig());
        Daily::InstallHooks();
        UILobbyTopController::InstallHooks();
        UIAnimationController::InstallHooks();
        Global::Hooks().popupOffers = std::make_shared<NoOffers>();
        Global::Hooks().canShowDailyAwardVideo = [this] { return videoOffered; };
        // False means that no video could be played. Otherwise onWatched runs before this returns,
        // so the outcome of an advert tap can be checked right after it without a frame.
        Global::Hooks().tryShowDailyAwardVideo = [this](std::function<void()> onWatched) {
            if (!videoPlays) return false;
            onWatched();
            return true;
        };
        Global::Hooks().getDailyAwardVideoReward = [this](std::function<void(bool)> result) { result(videoGranted); };
        MirelSDK::APIManager::Instance();
        Frames(1);
        Open("UIChapterSelect", UIWindowLayer::Normal);
        top = Open<UILobbyTopController>(UILobbyTopController::kWindowName, UIWindowLayer::MainTopBar);
    }
    // The hooks capture the fixture, and Daily::Info is static; both would reach into the next
    // test if they stayed. The installed hooks go in the reverse order of their installation.
    ~DailyAwardTest() override {
        GlobalHooks& hooks = Global::Hooks();
        hooks.popupOffers = nullptr;
        hooks.canShowDailyAwardVideo = nullptr;
        hooks.tryShowDailyAwardVideo = nullptr;
        hooks.getDailyAwardVideoReward = nullptr;
        UIAnimationController::UninstallHooks();
        UILobbyTopController::UninstallHooks();
        Daily::UninstallHooks();
        Daily::Info = nullptr;
        MirelSDK::APIEnvironment::Reset();
    }

    // Day ids 1 to `days` with `100 × day` cash each, today `current`, not claimed.
    void SetDays(uint32_t days, uint32_t current) {
        // SetDays(7, 3) gives day 3 a reward of 300 and leaves days 1 and 2 behind today. The
        // advert list gets a copy of each day's reward, so watching a video adds the same amount
        // once more.
        DailyBonusInfo daily;
        daily.set_current_day_id(current);
        for (uint32_t day = 1; day <= days; ++day) {
            DailyBonusItem& item = *daily.add_bonus_items();
            item.set_day_id(day);
            Reward& reward = *item.add_rewards();
            reward.set_reward_type(CUR);
            reward.set_reward_id(1002);
            reward.set_reward_num(100 * day);
            DailyBonusItem& adItem = *daily.add_bonus_ad_items();
            adItem.set_day_id(day);
            *adItem.add_rewards() = reward;
        }
        session.Server().Bags().SetDaily(player, daily);
    }
    // As the popup rules do after login, then the room list's pump until the window is there.
    engine::Ref<Daily> PopupDaily() {
        PopupSubSystem rules;
        rules.TryPopupDailyAward();
        const bool shown = PlayUntil([] {
            UIPopupManager::Instance()->TryPopup();
            return static_cast<bool>(Manager().GetOpenedWindow<Daily>());
        });
        // Empty when the window never came, so callers assert on the result before using it.
        return shown ? Manager().GetOpenedWindow<Daily>() : engine::Ref<Daily>();
    }
    bool PlayUntil(const std::function<bool()>& done, float dt = 0.1f) {
        // Advances the engine clock by the same dt that the frames get, so that waits measured by
        // the clock and waits measured by frames run at one pace. `done` is asked after the
        // advance.
        const auto step = std::chrono::duration_cast<engine::Clock::Duration>(std::chrono::duration<float>(dt));
        return TheEngine().RunUntil(
            [&] {
                engine::Clock::Advance(step);
                return done();
            },
            300, dt);
    }
    // A missing object counts as not shown.
    static bool Shows(const engine::Ref<engine::SceneObject>& object) { return object && object->ActiveSelf(); }
    // Both halves are needed: the claim button is visible and the disabled picture that replaces
    // it is not.
    static bool ClaimEnabled(const engine::Ref<Daily>& daily) {
        return Shows(daily->_buttonConfirm) && !Shows(daily->_disableButton);
    }
    // The images that will fly are named after the reward id, so a cash reward from SetDays
    // appears as "1002".
    static std::vector<std::string> FlyingNames(const engine::Ref<Daily>& daily) {
        std::vector<std::string> names;
        for (const auto& image : daily->_listImage) names.push_back(image->Name());
        return names;
    }
    // Formatted like the top bar's text, so the two can be compared directly.
    static std::string ServerCash(LocalServerSession& server, int64_t id) {
        return std::to_string(server.Server().Bags().BagOf(id).cash());
    }

    // Declared before the game layer and the top bar, so it is destroyed after them.
    LocalServerSession session;
    int64_t player = 0;
    GameLayer game;
    engine::Ref<UILobbyTopController> top;
    // Three separate steps of an advert: the button is offered, the video plays, the reward is
    // granted. A test can stop the chain at any of them.
    bool videoOffered = false;
    bool videoPlays = false;
    bool videoGranted = true;
};

// Two layouts with seven cells of five parts each and seven further paths: 2 × (35 + 7) = 84
// paths, so a renamed object is found here and not by a failing lookup in the window.
TEST_F(DailyAwardTest, TheTemplateHoldsEveryPathInBothLayouts) {
    std::vector<std::string> paths;
    // Declared as std::string because the + below would not join two plain literals.
    for (const std::string root : {"MasterContent/", "MasterContentIPAD/"}) {
        for (int day = 0; day < 7; ++day) {
            for (const char* part : {"GoodsIcon", "IconAmount", "TitleLabel", "HasGet", "HasGetMask"})
                paths.push_back(root + "AwardGroup/AwardItem" + std::to_string(day) + "/" + part);
        }
        for (const char* path : {"Energy/IconImage", "Energy/Amount", "ButtonGroup/BtnGet", "ButtonGroup/DisabledButtonState",
                                 "ButtonGroup/BtnAds/label", "ButtonGroup/BtnAds/Image", "BtnClose"})
            paths.push_back(root + path);
    }
    ExpectTemplateHolds(Daily::kWindowName, paths);
}

TEST_F(DailyAwardTest, DayThreeOfSevenShowsThePassedDaysAndAClaimFliesTodayAndTheFixedReward) {
    SetDays(7, 3);
    const auto daily = PopupDaily();
    ASSERT_TRUE(daily);
    EXPECT_EQ(daily->uiWindowLayer, UIWindowLayer::Tips);
    ASSERT_EQ(daily->_dailyAwards.size(), 7u);
    for (size_t index = 0; index < 7; ++index) {
        const auto& cell = *daily->_dailyAwards[index];
        // Today is day 3 at index 2, so indexes 0 and 1 are passed. Today itself carries no mark
        // until it is claimed.
        const bool passed = index < 2;
        EXPECT_EQ(Shows(cell._goGot), passed) << index;
        EXPECT_EQ(Shows(cell._goPast), passed) << index;
        EXPECT_EQ(cell._txtDay->GetText(), "Day " + std::to_string(index + 1));
        EXPECT_EQ(cell.GetTextValue(), "+ " + std::to_string(100 * (index + 1)));
    }
    EXPECT_EQ(daily->_todayAward, daily->_dailyAwards[2].get());
    EXPECT_EQ(daily->_fixAward->GetTextValue(), "+ 50");
    EXPECT_EQ(FlyingNames(daily), (std::vector<std::string>{"1002", "1002"})) << "the fixed reward and today's";
    EXPECT_FALSE(Shows(daily->BtnAds)) << "no video";
    EXPECT_TRUE(ClaimEnabled(daily));

    // Kept from before the claim, to prove at the end that the shown amount has really moved.
    const std::string shownCash = top->BtnCashTxt->GetText();
    ASSERT_TRUE(ScriptedPlayer::TapNow(daily->FindObj("MasterContent/ButtonGroup/BtnGet")));
    // The tap disables the claim at once, before the server has answered, which keeps a second tap
    // from sending a second request.
    EXPECT_FALSE(ClaimEnabled(daily));
    // Today's mark comes with the server's answer; the claim stays disabled from there on to the
    // closing.
    ASSERT_TRUE(PlayUntil([&] { return Shows(daily->_todayAward->_goGot); }));
    EXPECT_EQ(session.Received<CDailyReward>().size(), 1u);
    EXPECT_FALSE(ClaimEnabled(daily));

    // For 2 s and the flight a tap anywhere does nothing.
    EXPECT_FALSE(engine::EventSystem::Click(daily->GetTransform()->Find("MasterContent/BtnClose")->GetSceneObject()));
    // Half a second, well inside the 2 s wait.
    Frames(5, 0.1f);
    EXPECT_TRUE(daily) << "still there during the wait";
    ASSERT_TRUE(PlayUntil([&] { return !daily; }));
    // The top bar may catch up after the window has gone, so its text is waited for. The check
    // after it rules out that both amounts simply stayed as they were.
    EXPECT_TRUE(PlayUntil([&] { return top->BtnCashTxt->GetText() == ServerCash(session, player); }));
    EXPECT_NE(shownCash, top->BtnCashTxt->GetText());
    EXPECT_TRUE(engine::EventSystem::InputEnabled());
}

TEST_F(DailyAwardTest, AFailedClaimLeavesTheClaimEnabled) {
    SetDays(7, 1);
    const auto daily = PopupDaily();
    ASSERT_TRUE(daily);
    // Set after the popup, so that it is the claim that gets lost.
    session.DropConnections("CDailyReward");
    ASSERT_TRUE(ScriptedPlayer::TapNow(daily->FindObj("MasterContent/ButtonGroup/BtnGet")));
    // The claim was disabled by the tap, so seeing it enabled again means that the failure has
    // been handled and the player can retry.
    ASSERT_TRUE(PlayUntil([&] { return ClaimEnabled(daily); }));
    EXPECT_FALSE(Shows(daily->_todayAward->_goGot));
    EXPECT_TRUE(engine::EventSystem::InputEnabled());
}

TEST_F(DailyAwardTest, TodaysSecondClaimThatTheServerRefusesLeavesTheClaimEnabledAndTheCashAsItWas) {
    SetDays(7, 1);
    const auto daily = PopupDaily();
    ASSERT_TRUE(daily);
    // Today is claimed meanwhile, from another start of the game on this account.
    DailyBonusInfo claimed = session.Server().Bags().Daily(player);
    // Changed on the server alone: the open window still believes that today can be claimed and
    // sends the request.
    claimed.set_is_claimed(true);
    session.Server().Bags().SetDaily(player, claimed);
    const std::string cash = ServerCash(session, player);
    const std::string shownCash = top->BtnCashTxt->GetText();
    ASSERT_TRUE(ScriptedPlayer::TapNow(daily->FindObj("MasterContent/ButtonGroup/BtnGet")));
    // Waiting for the request as well proves that the claim was refused by the server and not held
    // back in the window.
    ASSERT_TRUE(PlayUntil([&] { return session.Received<CDailyReward>().size() == 1 && ClaimEnabled(daily); }));
    EXPECT_FALSE(Shows(daily->_todayAward->_goGot)) << "nothing flies";
    EXPECT_EQ(ServerCash(session, player), cash);
    // Gives a wrong late update of the top bar time to show before the text is compared.
    Frames(5, 0.1f);
    EXPECT_EQ(top->BtnCashTxt->GetText(), shownCash);
    EXPECT_TRUE(engine::EventSystem::InputEnabled());
}

TEST_F(DailyAwardTest, NoVideoShowsTheHintAndALaterPlainClaimFliesOnlyTheTwoIcons) {
    SetDays(7, 2);
    // Offered but not playable: the button shows, and a tap finds no video.
    videoOffered = true;
    const auto daily = PopupDaily();
    ASSERT_TRUE(daily);
    ASSERT_TRUE(Shows(daily->BtnAds));
    EXPECT_EQ(daily->_txtBtnAds->GetText(),
              LocaleConfigManager::Registered().GetLocalizedStringWithFormat("&key.UI_VADSDAILYBONUS_POPUP_BUTTON", "2"))
        << "the advert reward of day 2 in the table";
    ASSERT_TRUE(ScriptedPlayer::TapNow(daily->FindObj("MasterContent/ButtonGroup/BtnAds")));
    ASSERT_TRUE(ScriptedPlayer::TapNow(daily->FindObj("MasterContent/ButtonGroup/BtnAds")));
    // An advert that could not start must not use up the plain claim.
    EXPECT_TRUE(ClaimEnabled(daily));
    Frames(2);
    const auto hints = Manager().GetOpenedWindow<UIPublicTextFlyController>();
    ASSERT_TRUE(hints);
    EXPECT_EQ(TextAt(hints->GetTransform()->GetChild(1)->GetSceneObject(), "TxtType"),
              LocaleConfigManager::Registered().GetLocalizedString("&key.UI_POPUP_NOADS_Content"));

    // Now the video plays but its reward is refused, the second way for an advert to come to
    // nothing.
    videoPlays = true;
    videoGranted = false;
    ASSERT_TRUE(ScriptedPlayer::TapNow(daily->FindObj("MasterContent/ButtonGroup/BtnAds")));
    EXPECT_TRUE(ClaimEnabled(daily)) << "a refused advert reward enables the claim again";
    EXPECT_EQ(FlyingNames(daily).size(), 2u) << "an advert that gave nothing adds no icon";

    ASSERT_TRUE(ScriptedPlayer::TapNow(daily->FindObj("MasterContent/ButtonGroup/BtnGet")));
    ASSERT_TRUE(PlayUntil([] { return static_cast<bool>(Manager().GetOpenedWindow<UIAnimationController>()); }));
    // Counts what is in the air: nothing of the earlier failed advert taps may have been added to
    // the plain claim.
    EXPECT_EQ(Manager().GetOpenedWindow<UIAnimationController>()->GetTransform()->ChildCount(), 4)
        << "two copies each of the fixed reward and today's cash";
}

TEST_F(DailyAwardTest, AnAdvertClaimHidesTheAdvertButtonAndFliesItsImageToo) {
    SetDays(7, 1);
    // With videoGranted left at true, the whole chain succeeds within the tap, so the checks below
    // need no frame.
    videoOffered = videoPlays = true;
    const auto daily = PopupDaily();
    ASSERT_TRUE(daily);
    ASSERT_TRUE(ScriptedPlayer::TapNow(daily->FindObj("MasterContent/ButtonGroup/BtnAds")));
    EXPECT_FALSE(Shows(daily->BtnAds));
    EXPECT_TRUE(Shows(daily->_todayAward->_goGot));
    // The fixed reward, today's cash and the advert's copy of it; all three are cash and so share
    // one name.
    EXPECT_EQ(FlyingNames(daily), (std::vector<std::string>{"1002", "1002", "1002"}));
    EXPECT_TRUE(PlayUntil([&] { return !daily; }));
    EXPECT_TRUE(engine::EventSystem::InputEnabled());
}

TEST_F(DailyAwardTest, MoreThanSevenDaysShowSevenAndAnEntryWithoutRewardsStopsTheFilling) {
    // Nine entries against seven cells: day 8 is today, so the seven visible days are all passed.
    SetDays(9, 8);
    auto daily = PopupDaily();
    ASSERT_TRUE(daily);
    for (const auto& cell : daily->_dailyAwards) EXPECT_TRUE(Shows(cell->_goGot));
    EXPECT_FALSE(daily->_todayAward) << "day 8 has no cell";
    // The first window has to be gone before the second is opened with other data.
    daily->CloseWindowWithinUIMgr(true);
    Frames(1);

    auto info = std::make_shared<DailyBonusInfo>();
    info->set_current_day_id(1);
    // An entry with a day id and no reward at all, which SetDays never builds. It is handed to the
    // window through Daily::Info, past the server and the popup rules.
    info->add_bonus_items()->set_day_id(1);
    Daily::Info = info;
    daily = Open<Daily>(Daily::kWindowName, UIWindowLayer::Tips);
    ASSERT_TRUE(daily);
    EXPECT_FALSE(daily->_todayAward) << "the filling stopped; the window still opens";
    EXPECT_TRUE(ClaimEnabled(daily));
}

// How far the closing has got when the logout comes.
struct ClosingStep {
    const char* name;
    // A plain function pointer, so the steps below must be lambdas without captures; they get the
    // window as their argument.
    bool (*reached)(const engine::Ref<Daily>& daily);
};

// Takes the whole daily award setup and adds GetParam, so each closing step runs as a test of its
// own.
class DailyAwardLockTest : public DailyAwardTest, public ::testing::WithParamInterface<ClosingStep> {};

TEST_P(DailyAwardLockTest, ALogoutWhileTheClosingHoldsInputOffLeavesTheLoginWindowTakingTaps) {
    SetDays(7, 3);
    const auto daily = PopupDaily();
    ASSERT_TRUE(daily);
    ASSERT_TRUE(ScriptedPlayer::TapNow(daily->FindObj("MasterContent/ButtonGroup/BtnGet")));
    ASSERT_TRUE(PlayUntil([&] { return GetParam().reached(daily); }));
    // The precondition of the test: if input were already on, the taps after the logout would
    // prove nothing about releasing it.
    ASSERT_FALSE(engine::EventSystem::InputEnabled());
    EXPECT_TRUE(LogOutAndTapPlay());
}

// "Wait" is reached when today's cell is marked as got, "Flight" when the flight window exists.
// The last lambda puts these names into the test names, where GoogleTest accepts just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Steps, DailyAwardLockTest,
    ::testing::Values(
        ClosingStep{"Wait", [](const engine::Ref<Daily>& daily) { return daily->_todayAward->_goGot->ActiveSelf(); }},
        ClosingStep{"Flight",
                    [](const engine::Ref<Daily>&) {
                        return static_cast<bool>(
                            UIManager::Instance()->GetUIWindow<UIAnimationController>(UIAnimationController::kWindowName));
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

/*
 * Drives the piggy bank's button and windows through the activity's phases, its three levels and a
 * purchase. The first fixture makes an activity ready by hand, puts the bank's value in a bag and
 * the level in the save, and calls the windows directly. The second buys through the local store
 * and server and reads the results back from the server's bags and events. Both share process-wide
 * state, namely the activity system and the animation hook, which they reset around each test. The
 * activity must be ready before a button or window is made, since those are reached through the
 * current bank.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/settings/ConfigurationController.h"
#include "assets/settings/SettingsAsset.h"
#include "BundlePacker.h"
#include "IAPWindowsFixture.h"
#include "assets/bundles/FilePathTools.h"
#include "assets/resources/ResourcesManager.h"
#include "framework/GlobalData.h"
#include "framework/RoutineManager.h"
#include "framework/timing/TimerManager.h"
#include "game/GameTestSupport.h"
#include "game/commands/ServerCMD.h"
#include "monetisation/IAPSubSystem.h"
#include "assets/tables/TableManager.h"
#include "ui/BackEventManager.h"
#include "monetisation/activities/NewActivityPigBank.h"
#include "monetisation/activities/NewActivitySystem.h"
#include "monetisation/activities/PigBankCommit.h"
#include "monetisation/activities/PigBankRoomList.h"
#include "monetisation/activities/UIPigBtn.h"
#include "monetisation/activities/UIPiggyBankHelpController.h"
#include "monetisation/activities/UIPiggyBankMainController.h"
#include "monetisation/activities/UIPiggyBankNoticeController.h"
#include "monetisation/activities/UIPiggyBankRewardController.h"
#include "net/api/APIEnvironment.h"
#include "net/api/APIManager.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "platform/assets/FileBytes.h"
#include "platform/engine/Clock.h"
#include "platform/json/Json.h"
#include "platform/ui/Animator.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Slider.h"
#include "support/UIFixture.h"
#include "ui/dialogs/UIMsgBoxController.h"
#include "ui/lobby/UIAnimationController.h"

namespace {

using State = NewActivityBase::ACTIVITYSTATE;
constexpr const char* kRes = "ui/activity/piggybank/uiactivitypiggybankprefab/";
// Server times are in milliseconds, so the hour offsets of an activity's dates are too.
constexpr uint64_t kHourMs = 60 * 60 * 1000;
// Limits 500/1000/2000, purchase limits 300/600/1200, shop rows 7, 8, 9 (1.99, 4.99, 9.99).
constexpr const char* kConfig =
    R"({"piggybank":[{"id":1,"Upper_Limit":[500,1000,2000],"Room_Obtain":[50,50,50],)"
    R"("Purchase_Limit":[300,600,1200],"Shop_id":[7,8,9],"Open_Room":0}]})";

// The shipped piggy windows over the shipped tables, a piggy activity made ready in a chosen phase without
// a server, the save's records and the room-list tab over a template holding only its activities group.
class PiggyBankWindowsTest : public UIFixture {
protected:
    PiggyBankWindowsTest() {
        // The tab's template is reduced to the one group that the button is placed under, so
        // nothing else of the room list has to load.
        Write("Test/Lobby/UIChapterSelect.json",
              R"({"kind":"template","root":{"name":"UIChapterSelect","components":[],)"
              R"("children":[{"name":"ActivitiesButtonGroup","components":[]}]}})");
        // The save's cipher beside the bundles' key, for the save records the level lives in.
        UseShippedBuildSettings();
        Ready();
        GlobalData::g_pathFile.DicPathFileOther["UIChapterSelect"] = "Test/Lobby/UIChapterSelect";
        GameLayer::UseTables({});
        EXPECT_TRUE(LocaleConfigManager::Registered().InitLocaleConfig());
        // The clock is frozen at the present moment. Countdown texts are then exact, and time
        // passes for the activity only where a test advances the clock.
        engine::Clock::SetFixed(engine::Clock::UtcNow());
        engine::Clock::SetTimeZone("CST-8");
        // The bank's level lives in the second of these storages, so it has to be registered
        // before any test touches the level.
        MirelSDK::StorageManager::Instance()->Init(
            {std::make_shared<MirelSDK::StorageCommon>(), std::make_shared<StorageDomora>()});
        // Drops an activity left by an earlier test, so each one begins without a bank.
        NewActivitySystem::ResetInstance();
    }
    ~PiggyBankWindowsTest() override {
        NewActivitySystem::ResetInstance();
        Global::Hooks().createUIAnimation = nullptr;
        // Some tests end while a flight still has input blocked; without this line the next test's
        // clicks would be ignored.
        engine::EventSystem::SetInputEnabled(true);
        engine::Clock::UseSystem();
        SettingsAsset<ConfigurationController>::Reset();
    }

    // The piggy bank ready in `state`: running from 2026-12-31 to 2027-01-09 (UTC) as far as the dates go,
    // with its countdown on the server clock.
    std::shared_ptr<NewActivityPigBank> ReadyIn(State state, uint32_t value = 0) {
        // The dates are offsets from the server's present time. In the activity phase the bank
        // began an hour ago and ends in an hour; in the show phase it began two hours ago and
        // ended one hour ago. In both, the reward time runs out three hours from now.
        const uint64_t now = MirelSDK::APIManager::Instance()->GetServerTime();
        NewActivitySystem& system = NewActivitySystem::Instance();
        system.CreateActivity(nullptr);
        ResActivity entry;
        entry.set_activity_id("act-1");
        entry.set_activity_type("OPS_EVENT_TYPE_PIGGY_BANK");
        entry.set_start_time(state == State::Show ? now - 2 * kHourMs : now - kHourMs);
        entry.set_end_time(state == State::Show ? now - kHourMs : now + kHourMs);
        entry.set_reward_end_time(now + 3 * kHourMs);
        entry.set_config(kConfig);
        // The state is passed in next to the dates and the two have to agree, which is why the
        // dates above are chosen by state.
        system.ActivityReady(state, entry);
        // The value follows once the activity is ready. It comes from the player's bag, not from
        // the activity entry, so it can be changed later without a new activity.
        SetValue(value);
        return NewActivityPigBank::Current();
    }
    // The key must equal the activity id given in the entry, as the bank finds its value in the
    // bag by that id. A button that is already on screen is refreshed separately.
    void SetValue(uint32_t value) {
        auto bag = std::make_shared<Bag>();
        (*bag->mutable_piggy_collect())["act-1"] = value;
        game.User().OnBagReceived(bag);
    }
    // The level is counted from zero and picks the entry in each of the config's lists: level 1
    // means limit 1000, purchase limit 600 and shop row 8.
    static StoragePigBank& Stored() {
        return MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>()->PigBank();
    }
    template <class T>
    static engine::Ref<T> Window(const std::string& name) {
        return Manager().GetUIWindow<T>(kRes + name);
    }
    static engine::Ref<UIPiggyBankMainController> Main() { return Window<UIPiggyBankMainController>("UIPiggyBankMain"); }
    // The room-list tab open with the pig button cloned under its group, as the tab does.
    engine::Ref<UIPigBtn> OpenRoomListWithButton() {
        const engine::Ref<UIWindow> tab = Manager().OpenWindow("UIChapterSelect", UIWindowType::PopupTip, UIWindowLayer::Normal);
        const engine::Ref<engine::Transform> group = tab->GetSceneObject()->GetTransform()->Find("ActivitiesButtonGroup");
        const auto button = NewActivityPigBank::Current()->GetPigBankIcon()->Instantiate(group);
        Frames(1);
        return button->GetComponent<UIPigBtn>();
    }
    // Reads the object's own flag, not whether its parents are visible. The path has to exist,
    // since the result of the search is used unchecked.
    static bool Shown(const engine::Ref<engine::SceneObject>& root, const std::string& path) {
        return root->GetTransform()->Find(path)->GetSceneObject()->ActiveSelf();
    }
    static float SliderAt(const engine::Ref<engine::SceneObject>& root, const std::string& path) {
        return root->GetTransform()->Find(path)->GetSceneObject()->GetComponent<engine::Slider>()->Value();
    }
    // Returns the names of all active direct children, so comparing with a one-name list proves
    // both that the right picture shows and that no other is left on.
    static std::vector<std::string> ShownChildren(const engine::Ref<engine::SceneObject>& root, const std::string& path) {
        std::vector<std::string> names;
        const engine::Ref<engine::Transform> group = root->GetTransform()->Find(path);
        for (int index = 0; index < group->ChildCount(); ++index) {
            const auto child = group->GetChild(index)->GetSceneObject();
            if (child->ActiveSelf()) names.push_back(child->Name());
        }
        return names;
    }

    GameLayer game;
};

TEST_F(PiggyBankWindowsTest, TheTemplatesHoldEveryPathTheirBehavioursLookUp) {
    // The behaviours find their parts by path at run time, so a renamed node would otherwise
    // surface only when that window opens.
    ExpectTemplateHolds(std::string(kRes) + "UIPiggyBankButton",
                        {"StateGroup", "OtherContent/TimerState", "OtherContent/TimerState/TimerImage/TimerText",
                         "OtherContent/SimpleState/QuantitySlider", "OtherContent/SimpleState/QuantitySlider/ScheduleText",
                         "StateGroup/PigLowLevelSimpleState/PigIconImage", "StateGroup/PigLowLevelFullState/PigIconImage",
                         "StateGroup/PigHighLevelSimpleState/PigIconImage", "StateGroup/PigHighLevelFullState/PigIconImage",
                         "StateGroup/PigVeryHighLevelSimpleState/PigIconImage",
                         "StateGroup/PigVeryHighLevelFullState/PigIconImage"});
    ExpectTemplateHolds(std::string(kRes) + "UIPiggyBankMain",
                        {"UIPiggyBankMain/TitleGroup/CloseButton", "UIPiggyBankMain/ButtonGroup/BuyButton",
                         "UIPiggyBankMain/ButtonGroup/DisabledButton", "UIPiggyBankMain/PigGroup/DescriptionButton",
                         "UIPiggyBankMain/TitleGroup/TitleText", "UIPiggyBankMain/DescriptionText",
                         "UIPiggyBankMain/PigGroup/TimerGroup/Background/Text", "UIPiggyBankMain/ButtonGroup/BuyButton/Label",
                         "UIPiggyBankMain/PigGroup/StateGroup", "UIPiggyBankMain/QuantitySlider",
                         "UIPiggyBankMain/QuantitySlider/ScheduleText"});
    ExpectTemplateHolds(std::string(kRes) + "UIPiggyBankNotice",
                        {"UIPiggyBankNotice/TitleGroup/CloseButton", "UIPiggyBankNotice/ButtonGroup/ConfirmButton",
                         "UIPiggyBankNotice/PigGroup/StateGroup", "UIPiggyBankNotice/TitleGroup/TitleText",
                         "UIPiggyBankNotice/PigGroup/TimerGroup/Background/Text", "UIPiggyBankNotice/DescriptionText"});
    ExpectTemplateHolds(std::string(kRes) + "UIPiggyBankReward",
                        {"QuantitySlider", "QuantitySlider/ScheduleText", "StateGroup"});
    ExpectTemplateHolds(std::string(kRes) + "UIPiggyBankHelp", {});
}

TEST_F(PiggyBankWindowsTest, ThePigButtonShowsProgressOrCountdownAndOpensTheMainWindow) {
    const auto bank = ReadyIn(State::Activity);
    const engine::Ref<UIPigBtn> button = OpenRoomListWithButton();
    ASSERT_TRUE(button);
    const auto root = button->GetSceneObject();
    EXPECT_EQ(TextAt(root, "OtherContent/SimpleState/QuantitySlider/ScheduleText"), "0/500");
    EXPECT_EQ(SliderAt(root, "OtherContent/SimpleState/QuantitySlider"), 0.0f);
    EXPECT_EQ(ShownChildren(root, "StateGroup"), (std::vector<std::string>{"PigLowLevelSimpleState"}));
    EXPECT_FALSE(Shown(root, "OtherContent/TimerState"));
    EXPECT_TRUE(Shown(root, "OtherContent/SimpleState/QuantitySlider"));
    EXPECT_TRUE(root->GetTransform()->Find("StateGroup")->GetSceneObject()->GetComponent<engine::Animator>()->GetBool("IsLoop"));

    SetValue(250);
    // The new bag alone is not relied on to redraw the button; the test asks for the refresh. 250
    // of 500 gives a slider at 0.5.
    button->SetQuantitySlider();
    EXPECT_EQ(TextAt(root, "OtherContent/SimpleState/QuantitySlider/ScheduleText"), "250/500");
    EXPECT_EQ(SliderAt(root, "OtherContent/SimpleState/QuantitySlider"), 0.5f);

    // The phase is changed on the bank itself and the button is told to read it again, which swaps
    // the slider for the countdown.
    bank->ActivityState = State::Show;
    button->SetState();
    EXPECT_TRUE(Shown(root, "OtherContent/TimerState"));
    EXPECT_FALSE(Shown(root, "OtherContent/SimpleState/QuantitySlider"));
    Frames(1);
    // The reward time ends three hours after the frozen clock, hence 03:00. The check waits a
    // frame for the countdown to write its text.
    EXPECT_EQ(TextAt(root, "OtherContent/TimerState/TimerImage/TimerText"), "03:00");

    ASSERT_TRUE(engine::EventSystem::Click(root));
    ASSERT_TRUE(Main());
    EXPECT_EQ(Main()->_biType, UIPiggyBankMainController::BiType::RoomList);

    // Destroying the button must take its listener off the bank's countdown; a listener left
    // behind would be called for an object that no longer exists.
    const size_t listeners = bank->TimeCount.Count();
    engine::DestroyImmediate(root);
    EXPECT_EQ(bank->TimeCount.Count(), listeners - 1);
}

TEST_F(PiggyBankWindowsTest, TheMainWindowsSourceTitlesPicturesAndLabelFollowTheBank) {
    struct Case {
        State state;
        uint32_t value;
        std::optional<std::string> source;
        UIPiggyBankMainController::BiType biType;
        const char* title;
        const char* picture;
    };
    using BiType = UIPiggyBankMainController::BiType;
    // A source passed by the opener wins over the one worked out from the value: 500 of 500 gives
    // BankFull without a source but Remind with one. The title depends on the phase first, so a
    // show-phase bank has the "over" title whether full or not, while the picture depends only on
    // fullness.
    for (const Case& c : std::vector<Case>{
             {State::Activity, 100, std::nullopt, BiType::AtAtRoomListNotFull, "UI_PIGGYBANK_BEING_POPUP_TITLE",
              "LowLevelSimpleState"},
             {State::Activity, 500, std::nullopt, BiType::BankFull, "UI_PIGGYBANK_FULL_POPUP_TITLE", "LowLevelFullState"},
             {State::Activity, 500, "Remind", BiType::Remind, "UI_PIGGYBANK_FULL_POPUP_TITLE", "LowLevelFullState"},
             {State::Show, 500, "RoomList", BiType::RoomList, "UI_PIGGYBANK_OVER_POPUP_TITLE", "LowLevelFullState"},
             {State::Show, 10, std::nullopt, BiType::AtAtRoomListNotFull, "UI_PIGGYBANK_OVER_POPUP_TITLE",
              "LowLevelSimpleState"}}) {
        // Each case starts from a fresh activity system, so neither phase nor value carries over
        // from the case before.
        NewActivitySystem::ResetInstance();
        ReadyIn(c.state, c.value);
        // Without a source the window gets empty arguments and has to choose one itself: 100 of
        // 500 counts as not full, 500 of 500 as full.
        const UIWindowArgs args = c.source ? UIWindowArgs::Of(*c.source) : UIWindowArgs();
        Manager().OpenWindow(std::string(kRes) + "UIPiggyBankMain", UIWindowType::PopupTip, UIWindowLayer::Tips, args);
        ASSERT_TRUE(Main());
        const auto root = Main()->GetSceneObject();
        EXPECT_EQ(Main()->_biType, c.biType) << c.value;
        EXPECT_EQ(TextAt(root, "UIPiggyBankMain/TitleGroup/TitleText"),
                  LocaleConfigManager::Registered().GetLocalizedString(std::string("&key.") + c.title));
        EXPECT_EQ(ShownChildren(root, "UIPiggyBankMain/PigGroup/StateGroup"), (std::vector<std::string>{c.picture}));
        // The level is still 0, so the price is that of shop row 7 in every case, whatever the
        // value or phase.
        EXPECT_EQ(TextAt(root, "UIPiggyBankMain/ButtonGroup/BuyButton/Label"), "Buy $1.99");
        EXPECT_EQ(TextAt(root, "UIPiggyBankMain/QuantitySlider/ScheduleText"), std::to_string(c.value) + "/500");
        Click(root, "UIPiggyBankMain/TitleGroup/CloseButton");
        EXPECT_FALSE(Main());
    }
}

TEST_F(PiggyBankWindowsTest, BelowThePurchaseLimitTheBuyButtonOnlyNamesTheLimit) {
    // One gem below level 0's purchase limit of 300, the closest value that must still be refused.
    ReadyIn(State::Activity, 299);
    NewActivityPigBank::Current()->OpenUIPiggyBankMain(UIPiggyBankMainController::BiType::RoomList);
    Click(Main()->GetSceneObject(), "UIPiggyBankMain/ButtonGroup/BuyButton");
    Frames(2);
    const auto box = Manager().GetOpenedWindow<UIMsgBoxController>();
    ASSERT_TRUE(box && box->mIsOpen);
    EXPECT_EQ(TextAt(box->GetSceneObject(), "TxtContent"), "Collect 300 gems to open the piggy bank.");
    EXPECT_TRUE(Main()) << "the window stays";
    // A refused tap must not move the level on, as only a completed purchase does that.
    EXPECT_EQ(Stored().NowPigLevel(), 0);
}

TEST_F(PiggyBankWindowsTest, ASuccessfulPurchaseBlocksInputUntilThePigLandsOnTheTabsButton) {
    const auto bank = ReadyIn(State::Activity, 500);
    const engine::Ref<UIPigBtn> button = OpenRoomListWithButton();
    std::vector<engine::Ref<engine::SceneObject>> flown;
    engine::Ref<engine::SceneObject> target;
    std::function<void()> land;
    // The hook catches the flight instead of playing it. Keeping the completion callback lets the
    // test look at the state in mid-flight and choose the moment of landing.
    Global::Hooks().createUIAnimation = [&](std::vector<engine::Ref<engine::SceneObject>> icons,
                                            engine::Ref<engine::SceneObject> to, std::function<void()> done) {
        flown = icons;
        target = to;
        land = done;
    };
    bank->OpenUIPiggyBankMain(UIPiggyBankMainController::BiType::RoomList);
    // Counted with both the button and the main window listening, so the drop by one below is the
    // window's own listener.
    const size_t listeners = bank->TimeCount.Count();
    // Reports a purchase made at level 0 with 500 in the bank, without going through the store.
    Main()->purchaseSuccess(0, 500);
    EXPECT_EQ(Stored().NowPigLevel(), 1);
    EXPECT_EQ(bank->TimeCount.Count(), listeners - 1) << "the closed window listens no more";
    EXPECT_FALSE(engine::EventSystem::InputEnabled());
    ASSERT_EQ(flown.size(), 1u);
    EXPECT_EQ(flown[0]->Name(), "PigIconImage");
    // The icon that flies belongs to the new level's picture, so the level has already been raised
    // when the flight is set up.
    EXPECT_EQ(flown[0]->GetTransform()->Parent()->Name(), "PigHighLevelSimpleState");
    EXPECT_EQ(target, button->GetSceneObject());
    const auto root = button->GetSceneObject();
    // No new bag has arrived and the old one still says 500, yet the button shows an empty bank of
    // the next level straight away.
    EXPECT_EQ(TextAt(root, "OtherContent/SimpleState/QuantitySlider/ScheduleText"), "0/1000");
    EXPECT_EQ(ShownChildren(root, "StateGroup"), (std::vector<std::string>{"PigHighLevelSimpleState"}));
    // The window is gone only after a frame, although it stopped listening to the countdown at
    // once.
    Frames(1);
    EXPECT_FALSE(Main());
    ASSERT_TRUE(land);
    // Input comes back through this callback alone, so a flight that never called it would leave
    // the game deaf to taps.
    land();
    EXPECT_TRUE(engine::EventSystem::InputEnabled());
    EXPECT_TRUE(root) << "a running bank keeps its button";
}

TEST_F(PiggyBankWindowsTest, ALogoutDuringThePigsFlightLeavesTheLoginWindowTakingTaps) {
    const auto bank = ReadyIn(State::Activity, 500);
    OpenRoomListWithButton();
    // Here the real animation is installed, so the flight is under way and still unfinished when
    // the logout comes.
    UIAnimationController::InstallHooks();
    bank->OpenUIPiggyBankMain(UIPiggyBankMainController::BiType::RoomList);
    Main()->purchaseSuccess(0, 500);
    Frames(3);
    ASSERT_TRUE(Manager().GetUIWindow<UIAnimationController>(UIAnimationController::kWindowName));
    // Confirms that input is blocked before the logout; otherwise the tap at the end would prove
    // nothing.
    ASSERT_FALSE(engine::EventSystem::InputEnabled());
    EXPECT_TRUE(LogOutAndTapPlay());
}

TEST_F(PiggyBankWindowsTest, WithoutAPigButtonOrItsPictureInputComesBackAtOnce) {
    const auto bank = ReadyIn(State::Show, 1200);
    // Level 2 is the last, as the config lists three limits. A purchase there has no further level
    // to go to.
    Stored().NowPigLevel(2);
    bank->OpenUIPiggyBankMain(UIPiggyBankMainController::BiType::Remind);
    // There is no tab, so no button to fly to. The block on input must be lifted all the same,
    // because no landing will come to do it.
    Main()->purchaseSuccess(2, 1200);
    EXPECT_TRUE(engine::EventSystem::InputEnabled()) << "no room-list tab";
    EXPECT_EQ(Stored().NowPigLevel(), 2) << "the last level stays";

    // A show-phase bank that is no longer buyable loses its button once the pig lands.
    SetValue(500);
    // Now a button exists but no animation hook is set, so the flight is over as soon as it
    // begins.
    const engine::Ref<UIPigBtn> button = OpenRoomListWithButton();
    bank->OpenUIPiggyBankMain(UIPiggyBankMainController::BiType::RoomList);
    Main()->purchaseSuccess(2, 500);
    EXPECT_EQ(Stored().NowPigLevel(), 2);
    EXPECT_TRUE(engine::EventSystem::InputEnabled()) << "the flight ends at once while nothing flies";
    Frames(1);
    // At level 2 the purchase limit is 1200, so 500 is too little. In the show phase the bank can
    // gain nothing more, and its button goes.
    EXPECT_FALSE(button) << "500 of 1200 is not buyable in the show phase";
}

TEST_F(PiggyBankWindowsTest, TheNoticeShowsTheLocalDatesAndTheHelpAndRewardWindowsCloseThemselves) {
    const auto bank = ReadyIn(State::Activity, 0);
    // These replace the dates relative to now. The zone is eight hours ahead, so the shown range
    // begins on 1 January and ends on 10 January, the end falling exactly on midnight.
    bank->StartTime = 1'798'747'200'000;  // 2026-12-31 20:00 UTC, a day later on the device's zone
    bank->EndTime = 1'799'510'400'000;    // 2027-01-09 16:00 UTC
    bank->OpenUIPiggyBankNotice();
    const auto notice = Window<UIPiggyBankNoticeController>("UIPiggyBankNotice");
    ASSERT_TRUE(notice);
    EXPECT_EQ(TextAt(notice->GetSceneObject(), "UIPiggyBankNotice/PigGroup/TimerGroup/Background/Text"),
              "2027.01.01-2027.01.10");
    EXPECT_EQ(ShownChildren(notice->GetSceneObject(), "UIPiggyBankNotice/PigGroup/StateGroup"),
              (std::vector<std::string>{"LowLevelSimpleState"}));
    Click(notice->GetSceneObject(), "UIPiggyBankNotice/ButtonGroup/ConfirmButton");
    EXPECT_FALSE(Window<UIPiggyBankNoticeController>("UIPiggyBankNotice"));

    bank->OpenUIPiggyBankMain(UIPiggyBankMainController::BiType::RoomList);
    Click(Main()->GetSceneObject(), "UIPiggyBankMain/PigGroup/DescriptionButton");
    const auto help = Window<UIPiggyBankHelpController>("UIPiggyBankHelp");
    ASSERT_TRUE(help);
    // The help window has no button of its own to press; a tap on the window's root closes it.
    ASSERT_TRUE(engine::EventSystem::Click(help->GetSceneObject()));
    EXPECT_FALSE(Window<UIPiggyBankHelpController>("UIPiggyBankHelp"));

    SetValue(500);
    // With level 1 the limit is 1000, so the same 500 that would fill the first bank is shown as
    // half of the second, with the picture for a bank that is not full.
    Stored().NowPigLevel(1);
    PigBankCommit::OpenRewardWindow();
    const auto reward = Window<UIPiggyBankRewardController>("UIPiggyBankReward");
    ASSERT_TRUE(reward);
    EXPECT_EQ(TextAt(reward->GetSceneObject(), "QuantitySlider/ScheduleText"), "500/1000");
    EXPECT_EQ(ShownChildren(reward->GetSceneObject(), "StateGroup"), (std::vector<std::string>{"PigHighLevelSimpleState"}));
    EXPECT_TRUE(reward->GetSceneObject()->GetComponent<engine::Animator>()->GetBool("Appear"));
    // Three steps of one second reach 3 s, short of the 3.5 s at which the window closes; the
    // fourth step reaches 4 s and passes it.
    Frames(3, 1.0f);
    EXPECT_TRUE(Window<UIPiggyBankRewardController>("UIPiggyBankReward"));
    Frames(1, 1.0f);
    EXPECT_FALSE(Window<UIPiggyBankRewardController>("UIPiggyBankReward")) << "closed 3.5 s after it opened";

    bank->ActivityState = State::Show;
    PigBankCommit::OpenRewardWindow();
    EXPECT_FALSE(Window<UIPiggyBankRewardController>("UIPiggyBankReward")) << "no reward window in the show phase";
}

TEST_F(PiggyBankWindowsTest, TheRoomListTabsButtonFollowsTheActivitysPhases) {
    // 300 is exactly the first purchase limit and 100 lies below it, so the two passes take the
    // two ways a bank can end.
    for (const uint32_t value : {300u, 100u}) {
        NewActivitySystem::ResetInstance();
        const auto tab =
            Manager().OpenWindow("UIChapterSelect", UIWindowType::PopupTip, UIWindowLayer::Normal)->GetSceneObject();
        NewActivitySystem::Instance().CreateActivity(nullptr);
        // The tab listens before the activity is ready, so the button below can come only from the
        // ready notice, not from a check made when the tab opened.
        PigBankRoomList::Listen(tab);
        EXPECT_FALSE(PigBankRoomList::PigBtnOf(tab));
        ReadyIn(State::Activity, value);
        Frames(1);
        ASSERT_TRUE(PigBankRoomList::PigBtnOf(tab)) << "ready makes the button";
        // Asking for the icon again must hand back the existing button; a second clone would put
        // two pigs in the group.
        EXPECT_EQ(PigBankRoomList::SetPigIcon(tab->GetTransform()->Find("ActivitiesButtonGroup")->GetSceneObject()),
                  PigBankRoomList::PigBtnOf(tab)->GetSceneObject())
            << "one button only";

        // Brings the clock to the activity's end, an hour after it was made ready. A bank of 300
        // stays to be bought and switches to its countdown; a bank of 100 goes.
        engine::Clock::Advance(std::chrono::hours(1));
        Frames(2);
        if (value == 100) {
            EXPECT_FALSE(PigBankRoomList::PigBtnOf(tab)) << "a bank that cannot be bought leaves at its end";
            // The tab is destroyed, not hidden, so nothing of this pass is found when a tab is
            // opened by the same name.
            Manager().CloseWindow("UIChapterSelect", true);
            Frames(1);
            continue;
        }
        ASSERT_TRUE(PigBankRoomList::PigBtnOf(tab));
        EXPECT_TRUE(Shown(PigBankRoomList::PigBtnOf(tab)->GetSceneObject(), "OtherContent/TimerState"));

        // With the first hour this makes three, the end of the reward time. The button goes, and
        // the main window opens by itself as a last reminder.
        engine::Clock::Advance(std::chrono::hours(2));
        Frames(2);
        EXPECT_FALSE(PigBankRoomList::PigBtnOf(tab));
        ASSERT_TRUE(Main());
        EXPECT_EQ(Main()->_biType, UIPiggyBankMainController::BiType::Remind);
        Click(Main()->GetSceneObject(), "UIPiggyBankMain/TitleGroup/CloseButton");
        Manager().CloseWindow("UIChapterSelect", true);
        Frames(1);
    }
}

// The main window's purchase end to end: the shipped windows over the local store and the local server's
// default piggy activity (limits 500/1000/2000, purchase limits 300/600/1200, shop rows 7, 8, 9), the
// purchase entry started as the loading screen starts it, and the room-list tab over a template holding only
// its activities group, with its button.
class PiggyBankPurchaseTest : public iaptest::IAPWindowsTest {
protected:
    PiggyBankPurchaseTest()
        : IAPWindowsTest({{"Test/Lobby/UIChapterSelect.json",
                           R"({"kind":"template","root":{"name":"UIChapterSelect","components":[],)"
                           R"("children":[{"name":"ActivitiesButtonGroup","components":[]}]}})"}}) {
        // The server takes its time from the client's clock, so both sides agree on which phase
        // the activity is in.
        Server().SetClock([] { return MirelSDK::APIEnvironment::CurrentTimeMillis(); });
        GlobalData::g_pathFile.DicPathFileOther["UIChapterSelect"] = "Test/Lobby/UIChapterSelect";
        NewActivitySystem::ResetInstance();
        // Records each flight without landing it. The hook holds a pointer to the fixture, so the
        // destructor has to remove it before the fixture's members go.
        Global::Hooks().createUIAnimation = [this](auto icons, engine::Ref<engine::SceneObject> to, auto done) {
            flights.push_back({icons.size(), to, std::move(done)});
        };
    }
    ~PiggyBankPurchaseTest() override {
        Global::Hooks().createUIAnimation = nullptr;
        NewActivitySystem::ResetInstance();
    }

    // The server's bank of the default activity at `value`, fetched as the next bag.
    void ServerBank(uint32_t value) {
        Bag bag = Server().Bags().BagOf(player);
        (*bag.mutable_piggy_collect())[localserver::ActivityService::kActivityId] = value;
        Server().Bags().SetBag(player, bag);
        bool fetched = false;
        ServerCMD::GetBagAll([&fetched](const std::any&) { fetched = true; });
        ASSERT_TRUE(PlayUntil([&] { return fetched; }, 30));
    }
    // A missing entry counts as 0, so an emptied bank and a removed one read the same.
    uint32_t ServerBankValue() {
        const Bag bag = Server().Bags().BagOf(player);
        const auto found = bag.piggy_collect().find(localserver::ActivityService::kActivityId);
        return found == bag.piggy_collect().end() ? 0 : found->second;
    }
    static StoragePigBank& Stored() { return Save()->GetStorage<StorageDomora>()->PigBank(); }
    static engine::Ref<UIPiggyBankMainController> Main() {
        return UIManager::Instance()->GetUIWindow<UIPiggyBankMainController>(std::string(kRes) + "UIPiggyBankMain");
    }
    // The activity ready, the room-list tab open with its button, the main window opened from the button.
    engine::Ref<UIPigBtn> OpenFromTheButton() {
        bool recalled = false;
        NewActivitySystem::Instance().CreateActivity([&recalled] { recalled = true; });
        EXPECT_TRUE(PlayUntil([&] { return recalled && NewActivityPigBank::Current()->IsReady; }, 30))
            << recalled << " " << Received<CGetResActivities>().size();
        const auto tab = UIManager::Instance()->OpenWindow("UIChapterSelect", UIWindowType::PopupTip, UIWindowLayer::Normal);
        const auto group = tab->GetSceneObject()->GetTransform()->Find("ActivitiesButtonGroup")->GetSceneObject();
        const engine::Ref<engine::SceneObject> button = PigBankRoomList::SetPigIcon(group);
        Frames(1);
        EXPECT_TRUE(engine::EventSystem::Click(button));
        EXPECT_TRUE(Main());
        return button ? button->GetComponent<UIPigBtn>() : nullptr;
    }
    // The main window must be open. The click only starts the purchase, so callers wait for its
    // effects afterwards.
    void Buy() {
        ASSERT_TRUE(engine::EventSystem::Click(
            Main()->GetSceneObject()->GetTransform()->Find("UIPiggyBankMain/ButtonGroup/BuyButton")->GetSceneObject()));
    }
    // Looks through the events that have reached the server so far, so a caller has to wait for
    // them before counting.
    std::vector<BiEventHome::ItemChange> ItemChanges(BiEventHome::ItemChangeReason reason) {
        std::vector<BiEventHome::ItemChange> changes;
        for (const BiEventHome& event : ReceivedHomeEvents())
            if (event.has_item_change() && event.item_change().reason() == reason) changes.push_back(event.item_change());
        return changes;
    }
    // Each buy event carries the name of the place the window was opened from, so the list also
    // shows how often the button was pressed.
    std::vector<std::string> BuyEventSources() {
        std::vector<std::string> sources;
        for (const BiEventHome& event : ReceivedHomeEvents())
            if (event.has_game_event() &&
                event.game_event().game_event_type() == BiEventHome::GAME_EVENT_PIGGYBANK_BUY_BUTTON)
                sources.push_back(event.game_event().data1());
        return sources;
    }

    struct Flight {
        size_t icons;
        engine::Ref<engine::SceneObject> target;
        std::function<void()> land;
    };

    std::vector<Flight> flights;
};

TEST_F(PiggyBankPurchaseTest, ABuyableBankIsBoughtOnceAndTheNextLevelStartsEmpty) {
    // The smallest value that can be bought at level 0; one gem less and the tap would only name
    // the limit.
    ServerBank(300);
    const uint32_t gems = Server().Bags().BagOf(player).gem();
    const engine::Ref<UIPigBtn> button = OpenFromTheButton();
    ASSERT_TRUE(button);
    Buy();
    // The flight starts only after the purchase has succeeded, so its arrival is the sign that the
    // store has answered.
    ASSERT_TRUE(PlayUntil([&] { return !flights.empty(); }, 30));
    EXPECT_EQ(Stored().NowPigLevel(), 1);
    EXPECT_FALSE(engine::EventSystem::InputEnabled()) << "blocked until the pig lands";
    EXPECT_EQ(flights[0].target, button->GetSceneObject());
    EXPECT_EQ(button->ScheduleText->GetText(), "0/1000");
    Frames(1);
    EXPECT_FALSE(Main()) << "the window closed";
    flights[0].land();
    EXPECT_TRUE(engine::EventSystem::InputEnabled());

    // The gems are credited on their own schedule, apart from the flight. After the first change
    // the test plays on for a while, so that a second credit would show up in the exact sum below.
    ASSERT_TRUE(PlayUntil([&] { return Server().Bags().BagOf(player).gem() != gems; }, 30));
    Play(2);
    EXPECT_EQ(Server().Bags().BagOf(player).gem(), gems + 300) << "the bank's value, once";
    EXPECT_EQ(ServerBankValue(), 0u);
    // The client's own value falls to 0 only with a new bag, later than the empty bank that the
    // button already showed.
    ASSERT_TRUE(PlayUntil([] { return NewActivityPigBank::Current()->GetNowPigValue() == 0; }, 30))
        << "the credit's bag holds the empty bank";
    ASSERT_TRUE(AwaitHomeEvents(3));
    Play(2);
    // Exactly one change of 300 gems, which is the bank's value at the purchase and not its limit
    // of 500.
    ASSERT_EQ(ItemChanges(BiEventHome::ITEM_CHANGE_REASON_PIGGYBANK_GET_S).size(), 1u);
    EXPECT_EQ(ItemChanges(BiEventHome::ITEM_CHANGE_REASON_PIGGYBANK_GET_S)[0].amount(), 300);
    EXPECT_EQ(ItemChanges(BiEventHome::ITEM_CHANGE_REASON_PIGGYBANK_GET_S)[0].item(), BiEventHome::ITEM_GEM);
    EXPECT_EQ(BuyEventSources(), (std::vector<std::string>{"RoomList"}));
}

TEST_F(PiggyBankPurchaseTest, AtTheLastLevelThePurchaseReportsTheLargeBankAndTheLevelStays) {
    // 1200 is the purchase limit of level 2, so the bank can be bought although it is not full at
    // 2000.
    ServerBank(1200);
    bool recalled = false;
    NewActivitySystem::Instance().CreateActivity([&recalled] { recalled = true; });
    ASSERT_TRUE(PlayUntil([&] { return recalled && NewActivityPigBank::Current()->IsReady; }, 30));
    // The level is stored before the window opens, because the window takes its limits and its
    // shop row from it.
    Stored().NowPigLevel(2);
    NewActivityPigBank::Current()->OpenUIPiggyBankMain(UIPiggyBankMainController::BiType::BankFull);
    Buy();
    // With no tab there is no flight to wait for, so the reported change of gems serves as the
    // sign that the purchase is through.
    ASSERT_TRUE(PlayUntil([&] { return !ItemChanges(BiEventHome::ITEM_CHANGE_REASON_PIGGYBANK_GET_L).empty(); }, 30));
    EXPECT_EQ(Stored().NowPigLevel(), 2);
    EXPECT_TRUE(engine::EventSystem::InputEnabled()) << "no room-list tab to fly to";
    EXPECT_EQ(BuyEventSources(), (std::vector<std::string>{"BankFull"}));
}

}  // namespace

/*
 * Runs the room list window with the monetisation offers installed and checks how its pig and
 * discount buttons appear, react and go away. ReadyPigBank feeds the activity in without a server,
 * and SetPigValue sets the bank through the player's bag, both under the id act-1. Time comes from
 * a fixed engine clock that a test advances by hand. Offers, hooks and systems are global, so the
 * fixture sets them before a window opens and takes them back once the windows are cleared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "assets/tables/TableManager.h"
#include "game/GameTestSupport.h"
#include "monetisation/DiscountSystem.h"
#include "monetisation/MonetisationPopupOffers.h"
#include "monetisation/MonetisationRoomListOffers.h"
#include "monetisation/activities/NewActivityPigBank.h"
#include "monetisation/activities/NewActivitySystem.h"
#include "monetisation/activities/PigBankRoomList.h"
#include "monetisation/activities/UIPigBtn.h"
#include "monetisation/ui/UILimitedTimeDiscountController.h"
#include "net/api/APIEnvironment.h"
#include "net/api/APIManager.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "platform/engine/Clock.h"
#include "screens/roomlist/UIChapterSelectController.h"
#include "support/ScriptedPlayer.h"
#include "support/UIFixture.h"
#include "ui/common/Global.h"

namespace {

using testsupport::ScriptedPlayer;
using State = NewActivityBase::ACTIVITYSTATE;
constexpr uint64_t kHourMs = 60 * 60 * 1000;
// Each array holds one value per level. The first Purchase_Limit is 300, so a bank of 100 cannot
// be bought and one of 300 can.
constexpr const char* kConfig =
    R"({"piggybank":[{"id":1,"Upper_Limit":[500,1000,2000],"Room_Obtain":[50,50,50],)"
    R"("Purchase_Limit":[300,600,1200],"Shop_id":[7,8,9],"Open_Room":0}]})";

// The shipped room list with this layer's offers installed, the piggy activity made ready without a server,
// and a running limited-time discount.
class RoomListOffersTest : public UIFixture {
protected:
    RoomListOffersTest() {
        UseShippedBuildSettings();
        Ready();
        GameLayer::UseTables({});
        // Time stands still from here, so an activity ends because a test advances the clock and
        // not because real time passes.
        engine::Clock::SetFixed(engine::Clock::UtcNow());
        MirelSDK::StorageManager::Instance()->Init(
            {std::make_shared<MirelSDK::StorageCommon>(), std::make_shared<StorageDomora>()});
        NewActivitySystem::ResetInstance();
        MonetisationRoomListOffers::Install();
        Global::Hooks().popupOffers = std::make_shared<MonetisationPopupOffers>();
        discount.ToGlobal();
    }
    ~RoomListOffersTest() override {
        // The windows listen to discount and use the installed offers, so they go before any of
        // these is taken away. DiscountSystem::Instance is cleared because discount is a member
        // and dies with the fixture.
        Manager().ClearAllWindows();
        Frames(1);
        DiscountSystem::Instance = nullptr;
        RoomListOffers::Install(nullptr);
        Global::Hooks().popupOffers = nullptr;
        NewActivitySystem::ResetInstance();
        engine::Clock::UseSystem();
    }

    // The piggy bank running for another hour, its bank at `value`.
    void ReadyPigBank(uint32_t value) {
        // The activity began an hour ago and ends in an hour; its reward time ends two hours after
        // that.
        const uint64_t now = MirelSDK::APIManager::Instance()->GetServerTime();
        NewActivitySystem::Instance().CreateActivity(nullptr);
        ResActivity entry;
        entry.set_activity_id("act-1");
        entry.set_activity_type("OPS_EVENT_TYPE_PIGGY_BANK");
        entry.set_start_time(now - kHourMs);
        entry.set_end_time(now + kHourMs);
        entry.set_reward_end_time(now + 3 * kHourMs);
        entry.set_config(kConfig);
        NewActivitySystem::Instance().ActivityReady(State::Activity, entry);
        SetPigValue(value);
    }

    // Whether a window whose name ends in `name` is open.
    static bool IsOpen(const std::string& name) {
        // Matching the end of the name lets a caller pass the bare window name where the stack
        // holds a longer one.
        for (const auto& window : ScriptedPlayer::WindowStack()) {
            if (window.open && window.name.ends_with(name)) return true;
        }
        return false;
    }

    // The room list, open for a third of a second: its piggy set-up has run.
    engine::Ref<UIChapterSelectController> OpenTab() {
        const auto tab = Manager()
                             .OpenWindow(UIChapterSelectController::kWindowName, UIWindowType::PopupTip,
                                         UIWindowLayer::Normal)
                             .As<UIChapterSelectController>();
        Frames(4, 0.1f);
        return tab;
    }
    void SetPigValue(uint32_t value) {
        // The bag holds this one entry, and its key has to be the activity id that ReadyPigBank
        // sets.
        auto bag = std::make_shared<Bag>();
        (*bag->mutable_piggy_collect())["act-1"] = value;
        game.User().OnBagReceived(bag);
    }
    template <class... Args>
    static size_t ListenersOf(const engine::Event<Args...>& event, const engine::Ref<engine::Object>& owner) {
        // Counting by owner leaves out whatever else listens to the same event.
        return static_cast<size_t>(
            std::ranges::count_if(event.Listeners(), [&](const auto& view) { return view.owner == owner; }));
    }

    GameLayer game;
    DiscountSystem discount;
};

// Opens the window itself and not through OpenTab, because it has to look both before and after
// the pig set-up has run.
TEST_F(RoomListOffersTest, TheTabSetsUpItsPigButtonThroughTheInstalledOffersAndHearsTheDiscount) {
    ReadyPigBank(100);
    const auto tab =
        Manager()
            .OpenWindow(UIChapterSelectController::kWindowName, UIWindowType::PopupTip, UIWindowLayer::Normal)
            .As<UIChapterSelectController>();
    ASSERT_TRUE(tab);
    Frames(1);
    EXPECT_FALSE(PigBankRoomList::PigBtnOf(tab->GetSceneObject())) << "a fifth of a second later";
    Frames(3, 0.1f);
    const auto button = PigBankRoomList::PigBtnOf(tab->GetSceneObject());
    ASSERT_TRUE(button);
    EXPECT_EQ(tab->PigBankIcon, button->GetSceneObject());

    // The activity's end with a bank that cannot be bought removes the button (the tab listens).
    engine::Clock::Advance(std::chrono::hours(1));
    // One hour reaches the end time set by ReadyPigBank, and 100 is below the 300 needed to buy,
    // so nothing keeps the button.
    Frames(2);
    EXPECT_FALSE(PigBankRoomList::PigBtnOf(tab->GetSceneObject()));

    // Raised by hand with no discount running, which shows that the tab listens: 90 minutes read
    // as 01:30.
    discount.onCountTime.Raise(TimeSpan::FromMinutes(90));
    EXPECT_EQ(tab->DiscountTimeCountDownTxt->GetText(), "01:30");
}

// The activity buttons stand one under the other: each takes its own tap.
TEST_F(RoomListOffersTest, ThePigAndTheDiscountButtonShownTogetherEachOpenTheirOwnWindow) {
    ReadyPigBank(100);
    const uint64_t now = MirelSDK::APIManager::Instance()->GetServerTime();
    // The sale began a second ago and has an hour left, so it overlaps the pig activity and both
    // buttons are shown.
    discount.ServerDataBack(true, "sale-1", now - 1000, now + kHourMs,
                            R"({"shopConfig":[{"id":1,"Shop_id":1,"Bonus_Gem":100}]})", false);
    const auto tab = OpenTab();
    ASSERT_TRUE(tab);
    const auto pig = PigBankRoomList::PigBtnOf(tab->GetSceneObject());
    ASSERT_TRUE(pig);
    ASSERT_TRUE(tab->UILimitedTimeDiscountButton->ActiveSelf());

    ASSERT_TRUE(ScriptedPlayer::TapNow(tab->UILimitedTimeDiscountButton));
    EXPECT_TRUE(IsOpen(UILimitedTimeDiscountController::kWindowName));
    // Checking the other window too would show a tap that reached both buttons.
    EXPECT_FALSE(IsOpen("UIPiggyBankMain"));
    // Closed before the second tap, which then starts from the room list again.
    Manager().CloseWindow(UILimitedTimeDiscountController::kWindowName, true);
    Frames(1);
    ASSERT_TRUE(ScriptedPlayer::TapNow(pig->GetSceneObject()));
    EXPECT_TRUE(IsOpen("UIPiggyBankMain"));
}

// The show phase keeps the button for a bank that can be bought, and outside the show phase.
TEST_F(RoomListOffersTest, TheShowPhaseKeepsThePigButtonForAFullBankOrOutsideThePhase) {
    ReadyPigBank(100);
    const auto tab = OpenTab();
    const auto bank = NewActivityPigBank::Current();
    ASSERT_TRUE(bank);
    struct Case {
        uint32_t value;  // 300 fills the first level
        State state;
        bool kept;
    };
    // 100 in the show phase loses the button, 300 in that phase keeps it, and 100 outside the
    // phase keeps it: removal needs both the phase and a bank that cannot be bought.
    for (const Case& c :
         {Case{100, State::Show, false}, Case{300, State::Show, true}, Case{100, State::Activity, true}}) {
        SetPigValue(c.value);
        bank->ActivityState = c.state;
        // The first case removes the button, so it is set up again before each direct call of the
        // handler.
        ASSERT_TRUE(PigBankRoomList::SetPigIcon(tab->ActivitiesButtonGroup));
        PigBankRoomList::_ChangePigIconStateToShow(tab->GetSceneObject(), bank);
        Frames(1);
        EXPECT_EQ(static_cast<bool>(PigBankRoomList::PigBtnOf(tab->GetSceneObject())), c.kept) << c.value;
    }
}

TEST_F(RoomListOffersTest, TheTabDropsItsPackDiscountAndPiggyListenersWhenItGoes) {
    ReadyPigBank(100);
    const auto tab = OpenTab();
    const auto bank = NewActivityPigBank::Current();
    ASSERT_TRUE(bank);
    // Two owners are followed: the pig events are registered under the tab's scene object, the
    // discount event under the window itself.
    const engine::Ref<engine::Object> window = tab;
    const engine::Ref<engine::Object> object = tab->GetSceneObject();
    // Checked first, so that the zeros below mean the listeners were removed and not that they
    // were never there.
    ASSERT_EQ(ListenersOf(bank->ShowReady, object), 1u);
    ASSERT_EQ(ListenersOf(discount.onCountTime, window), 1u);
    tab->_PopDestroy();
    EXPECT_EQ(ListenersOf(bank->ActivityReady, object), 0u);
    EXPECT_EQ(ListenersOf(bank->ShowReady, object), 0u);
    EXPECT_EQ(ListenersOf(bank->ActivityOver, object), 0u);
    EXPECT_EQ(ListenersOf(discount.onCountTime, window), 0u);
}

}  // namespace

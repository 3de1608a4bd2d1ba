/*
 * Checks the rules that decide which popups are queued: table rows parsed into conditions,
 * level-ups and room commits matched against them, and the finished flags and postponements that
 * hold a popup back. `StartWith` loads a table and builds a new `PopupSubSystem` from it; a test
 * then triggers an event and compares what `TakeQueued` drains from the popup queue. Stored
 * settings outlive the subsystem, so `Restart` shows what a later run reads back. Time comes from
 * a fixed clock that tests move by hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UITestWindows.h"
#include "assets/tables/rows/TablePopUP.h"
#include "framework/text/DateTimeFormat.h"
#include "game/GameTestSupport.h"
#include "game/RoomManager.h"
#include "game/player/UserUtils.h"
#include "home/home_api.pb.h"
#include "platform/engine/Clock.h"
#include "platform/prefs/Prefs.h"
#include "ui/common/Global.h"
#include "ui/popup/UIPopupManager.h"

namespace {

using PopupType = PopupSubSystem::PopupType;
using EventType = PopupSubSystem::EventType;
using Frenquency = PopupSubSystem::Frenquency;

// What the monetisation layer answers, as a test sets it.
class TestOffers : public PopupOffers {
public:
    // Empty means that there is no piggy bank at all, which differs from one that is present but
    // inactive.
    std::optional<PigBank> pigBank;
    bool discount = false;
    int packTries = 0;

    void TryPopupPromotionPack() override { ++packTries; }
    std::optional<PigBank> GetPigBank() override { return pigBank; }
    bool IsInDiscountTime() override { return discount; }
};

// The popup rules of a test table on the game layer (player state and room model registered), the save
// ready, and the room list open for the queue.
class PopupRulesTest : public UIWindowsFixture {
protected:
    PopupRulesTest() {
        for (const char* name : {"UIChapterSelect", "UILevelUp", "UITestRateUs"}) AddWindow(name);
        UseSave();
        ReadyWindows();
        PointQueueAtTestPrompts();
        Open("UIChapterSelect", UIWindowLayer::Normal);
        rooms.ToGlobal();
        Global::Hooks().popupOffers = offers;
    }
    ~PopupRulesTest() override {
        // Taken out of global reach in the body, while the room model and game layer it works with
        // still exist.
        popups.Release();
        Global::Hooks().popupOffers = nullptr;
    }

    // The rules of `rows` (a popup table's text), read as the main scene loads.
    void Start(const std::string& rows) {
        // The table has to be in place before `Init` and `OnGameResReady`, or the rules would come
        // from the previous one.
        GameLayer::UseTables({{"popup", rows}});
        popups.Release();
        // Assigning a new object resets what is kept per run, such as the one-shot flags. Stored
        // settings are untouched.
        popups = PopupSubSystem();
        popups.ToGlobal();
        popups.Init();
        popups.OnGameResReady();
    }
    // A new run: the rules read again from the stored settings.
    void Restart() { Start(rows_); }
    void StartWith(const std::string& rows) {
        // Remembered so that `Restart` can load the same table again.
        rows_ = rows;
        Start(rows);
    }

    static UIPopupManager& Queue() { return *UIPopupManager::Instance(); }
    // The waiting entries as "type level priority", in queue order; the queue is emptied.
    static std::vector<std::string> TakeQueued() {
        std::vector<std::string> entries;
        for (const auto& entry : Queue()._datas) {
            entries.push_back(PopupSubSystem::TypeName(entry.type) + " " + std::to_string(entry.level) + " " +
                              std::to_string(entry.priority));
        }
        // Emptying matters because the queue is a singleton that refuses duplicates: leftovers
        // would block later entries and show up in the next comparison.
        Queue()._datas.clear();
        return entries;
    }
    void LevelTo(uint32_t level) {
        // Levels are reached through experience, as in play: the bag carries the experience that
        // belongs to the level.
        game.User().OnBagReceived(
            WireBag{.exp = static_cast<uint32_t>(UserUtils::GetExpOfLevel(level))}.Shared());
    }
    void Commit() {
        // The successful reply is handed straight to the room model, so no server is involved and
        // each call counts as one commit today.
        auto reply = std::make_shared<SCommitRoom>();
        reply->mutable_room_record()->set_room_id(12);
        rooms.S2C_OnCommitResponse(true, reply);
    }

    GameLayer game;
    RoomManager rooms;
    PopupSubSystem popups;
    std::shared_ptr<TestOffers> offers = std::make_shared<TestOffers>();

private:
    std::string rows_;
};

constexpr const char* kRateUsAtLevels =
    R"([{"id": 1, "Priority": 1, "Category": "RateUS", "Always": "Level,3,5", "Daily": ""}])";

TEST_F(PopupRulesTest, ALevelUpQueuesItsWindowAndTheRulesOfThatLevel) {
    StartWith(kRateUsAtLevels);
    LevelTo(1);
    EXPECT_TRUE(TakeQueued().empty()) << "the first bag sets the level";
    LevelTo(3);
    // Going from 1 to 3 queues a window for both levels passed, but the rule lists 3 and 5 and so
    // adds a single rate-us entry, for level 3.
    EXPECT_EQ(TakeQueued(), (std::vector<std::string>{"LevelUp 2 -2", "LevelUp 3 -2", "RateUs 3 1"}));

    // The comparison above emptied the queue, so level 3 is raised again to get entries that can
    // be shown.
    popups._OnLevelUp(3);
    // More pumps than one popup needs, so that a rate-us window wrongly opening beside the
    // level-up would be caught.
    for (int step = 0; step < 3; ++step) {
        Queue().TryPopup();
        Frames(1, 0.1f);
    }
    EXPECT_TRUE(Manager().GetUIWindow<RecordingPopup>("UILevelUp")) << "the level-up window first";
    EXPECT_FALSE(Manager().GetUIWindow<RecordingPopup>("UITestRateUs"));
    Manager().GetUIWindow<RecordingPopup>("UILevelUp")->CloseWindowWithinUIMgr(true);
    Frames(1, 0.1f);
    EXPECT_TRUE(Manager().GetUIWindow<RecordingPopup>("UITestRateUs"));

    // The rate-us window postpones itself by a day: level 5 on that day queues the level-up window alone.
    popups.SetNextPopupTime(PopupType::RateUs, DateTime::Now().AddDays(1));
    popups._OnLevelUp(5);
    EXPECT_EQ(TakeQueued(), (std::vector<std::string>{"LevelUp 5 -2"}));
    // Exactly one day later the wait is over: the stored instant itself already counts as due.
    engine::Clock::SetFixed(FixedNow() + std::chrono::hours(24));
    popups._OnLevelUp(5);
    EXPECT_EQ(TakeQueued(), (std::vector<std::string>{"LevelUp 5 -2", "RateUs 5 1"}));
    // The rate-us rule is due now but does not list level 4, so the condition alone keeps it out.
    popups._OnLevelUp(4);
    EXPECT_EQ(TakeQueued(), (std::vector<std::string>{"LevelUp 4 -2"}));
}

TEST_F(PopupRulesTest, RoomRulesCountTheDaysCommitsAndLevelRulesOnlyTheirOwnFrequency) {
    StartWith(R"([{"id": 1, "Priority": 4, "Category": "BindFB", "Always": "Room,2", "Daily": "Room,2"},
                  {"id": 2, "Priority": 5, "Category": "RateUS", "Always": "", "Daily": "Level,5"}])");
    // The value must equal the day's count: commits 1 and 3 queue nothing, commit 2 matches. The
    // entry has level 0 because no level caused it.
    const std::vector<std::vector<std::string>> expected{{}, {"BindFacebook 0 4"}, {}};
    for (const auto& queued : expected) {
        Commit();
        EXPECT_EQ(TakeQueued(), queued) << "commit " << rooms.GetClientTodayCommitRoomCount();
    }
    popups._OnLevelUp(5);
    EXPECT_EQ(TakeQueued(), (std::vector<std::string>{"LevelUp 5 -2"}))
        << "a daily level condition never matches";
}

TEST_F(PopupRulesTest, EachKindQueuesOnlyWhileItsFlagsAllowIt) {
    StartWith(R"([{"id": 1, "Priority": 1, "Category": "BindFB", "Always": "Level,3"},
                  {"id": 2, "Priority": 2, "Category": "RateUS", "Always": "Level,3"},
                  {"id": 3, "Priority": 3, "Category": "LikeUS", "Always": "Level,3"},
                  {"id": 4, "Priority": 4, "Category": "Other", "Always": "Level,3"}])");
    // All four rows match level 3, so differences between the results come from the flags and not
    // from the conditions.
    const auto queuedAtLevel3 = [this] {
        popups._OnLevelUp(3);
        return TakeQueued();
    };
    // The level-up entry carries 4, the priority of the unknown row, instead of the usual -2. Rule
    // entries are therefore queued before the level's own window, which is then refused as a
    // duplicate level.
    EXPECT_EQ(queuedAtLevel3(), (std::vector<std::string>{"BindFacebook 3 1", "RateUs 3 2", "LevelUp 3 4"}))
        << "no like-us while unbound; an unknown category is a level-up window, the one the level's own "
           "window then finds waiting";

    Account()->FacebookId("fb-1");
    // Binding swaps the two prompts: the bind prompt drops out and like-us, which needs a bound
    // account, comes in.
    EXPECT_EQ(queuedAtLevel3(), (std::vector<std::string>{"RateUs 3 2", "LikeUs 3 3", "LevelUp 3 4"}));

    popups.Finished(PopupType::LikeUs);
    EXPECT_TRUE(popups.HasFinished(PopupType::LikeUs));
    EXPECT_EQ(engine::Prefs::GetInt("PopupHasDone_LikeUs"), 1);
    // Sets the flag in the save directly, without `Finished`, to show that the rule also respects
    // the stored value.
    MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>()->CommonData().RateUs(true);
    EXPECT_EQ(queuedAtLevel3(), (std::vector<std::string>{"LevelUp 3 4"}));
    popups.Finished(PopupType::RateUs);
    EXPECT_TRUE(popups.HasFinished(PopupType::RateUs));
    // The bind prompt was held back by the account's id, not by a finished flag, so this remains
    // false.
    EXPECT_FALSE(popups.HasFinished(PopupType::BindFacebook));
}

TEST_F(PopupRulesTest, ConditionListsReadTheirEventAndEveryValue) {
    struct Case {
        std::string text;
        std::vector<std::pair<EventType, int>> conditions;
    };
    // Malformed text is tolerated: no value gives no condition, an unknown event is read as a
    // level-up and a value that is not a number becomes 0. Several values after one event become
    // one condition each.
    const std::vector<Case> cases{
        {"", {}},
        {"Level", {}},
        {"Foo,3", {{EventType::LevelUp, 3}}},
        {"Level,x", {{EventType::LevelUp, 0}}},
        {"Room,2,4", {{EventType::RoomCommit, 2}, {EventType::RoomCommit, 4}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<EventType, int>> read;
        for (const auto& condition : PopupSubSystem::_GenCondition(c.text, Frenquency::Daily)) {
            EXPECT_EQ(condition.frenquency, Frenquency::Daily);
            read.emplace_back(condition.type, condition.param1);
        }
        EXPECT_EQ(read, c.conditions) << c.text;
    }
    TablePopUP row;
    row.Category = "LikeUS";
    row.Priority = 7;
    row.Always = "Level,2";
    row.Daily = "Room,1";
    const PopupSubSystem::PopupData rule = PopupSubSystem::_Gen(row);
    EXPECT_EQ(rule.type, PopupType::LikeUs);
    EXPECT_EQ(rule.priority, 7);
    // The conditions of `Always` come before those of `Daily`, and the index checks below rely on
    // that order.
    ASSERT_EQ(rule._conditions.size(), 2u);
    EXPECT_EQ(rule._conditions[0].frenquency, Frenquency::Always);
    EXPECT_EQ(rule._conditions[1].frenquency, Frenquency::Daily);
    EXPECT_EQ(rule.nextPopupTime, DateTime()) << "no stored time: no wait";
}

TEST_F(PopupRulesTest, APostponementIsStoredAsTheUtcInstantAndLastsADayInAnyZone) {
    // In POSIX notation the sign is reversed: these are eight hours ahead of UTC and five behind.
    // One expected text for both proves that local time does not leak into the stored value.
    for (const char* zone : {"XXX-8", "EST5"}) {
        SCOPED_TRACE(zone);
        engine::Clock::SetFixed(FixedNow());
        engine::Clock::SetTimeZone(zone);
        StartWith(kRateUsAtLevels);
        popups.SetNextPopupTime(PopupType::RateUs, DateTime::Now().AddDays(1));  // as MyMain.LaterOneDay asks
        EXPECT_EQ(engine::Prefs::GetString("PopupLastTime_RateUs"), "2024-03-02 12:00:00Z");

        // Reading the rules anew makes the checks below depend on the stored text and not on the
        // value still in memory.
        Restart();
        ASSERT_EQ(popups._popupCfgs.size(), 1u);
        // Bound after `Restart`, which replaces the rule list; a reference taken earlier would not
        // survive it.
        const PopupSubSystem::PopupData& rule = popups._popupCfgs[0];
        EXPECT_EQ(rule.nextPopupTime - DateTime::UtcNow(), TimeSpan::FromDays(1));
        // The two checks enclose the limit: one second short of a day still waits, the full day
        // does not.
        engine::Clock::SetFixed(FixedNow() + std::chrono::hours(24) - std::chrono::seconds(1));
        EXPECT_FALSE(popups.CanPopUp(rule));
        engine::Clock::SetFixed(FixedNow() + std::chrono::hours(24));
        EXPECT_TRUE(popups.CanPopUp(rule));

        // The clock goes back to where the postponement would still hold, so that being due can
        // only come from the clearing.
        engine::Clock::SetFixed(FixedNow());
        popups.ClearPopupIntervalTime();
        EXPECT_TRUE(popups.CanPopUp(popups._popupCfgs[0])) << "due at once";
        EXPECT_FALSE(engine::Prefs::HasKey("PopupLastTime_RateUs"));
    }
    // The table has a rate-us rule alone, so a postponement for another kind has nothing to attach
    // to and stores nothing.
    popups.SetNextPopupTime(PopupType::BindFacebook, DateTime::Now().AddDays(1));
    EXPECT_FALSE(engine::Prefs::HasKey("PopupLastTime_BindFacebook")) << "no rule of that kind";
    engine::Prefs::SetString("PopupLastTime_RateUs", "tomorrow");
    // The text is parsed when rules are loaded, so the bad value has no effect until this restart.
    Restart();
    EXPECT_TRUE(popups.CanPopUp(popups._popupCfgs[0])) << "an unreadable time means no wait";
}

TEST_F(PopupRulesTest, OneShotTriggers) {
    // An empty table leaves no rules, so what gets queued below comes from the triggers
    // themselves.
    StartWith("[]");
    popups.TryPopupPigBank();
    EXPECT_TRUE(TakeQueued().empty()) << "no piggy bank";
    struct Case {
        PopupOffers::PigBank bank;
        std::vector<std::string> queued;
    };
    using State = PopupOffers::ActivityState;
    // In the `Show` state the third member decides between the main window and nothing, while
    // `Activity` brings the notice even with it false. A false first member rules out both.
    const std::vector<Case> cases{
        {{false, State::Activity, false, 0}, {}},
        {{true, State::Show, false, 5}, {}},
        {{true, State::Show, true, 5}, {"PigBankMain 0 -2"}},
        {{true, State::Activity, false, 0}, {"PigBankNotice 0 -2"}},
    };
    for (const Case& c : cases) {
        offers->pigBank = c.bank;
        // Without this reset the first call would use up the run's try and the later rows would
        // queue nothing.
        popups.HasTryPopPigBank = false;
        popups.TryPopupPigBank();
        EXPECT_EQ(TakeQueued(), c.queued) << c.bank.NowPigValue;
    }
    // The last row's bank is still on offer and the queue is empty, so the flag is the one thing
    // that stops this call.
    popups.TryPopupPigBank();
    EXPECT_TRUE(TakeQueued().empty()) << "once until the flag is cleared";

    popups.TryPopupDiscountUI();
    EXPECT_TRUE(TakeQueued().empty()) << "no sale running";
    // The earlier call without a sale did not use up the try: the popup can still be queued once a
    // sale starts.
    offers->discount = true;
    popups.TryPopupDiscountUI();
    popups.TryPopupDiscountUI();
    EXPECT_EQ(TakeQueued(), (std::vector<std::string>{"DiscountUI 0 -1"}));
    // The queue has been drained, so nothing is there to refuse a duplicate; the subsystem itself
    // must remember that it has tried.
    popups.TryPopupDiscountUI();
    EXPECT_TRUE(TakeQueued().empty()) << "once per run";

    popups.TryPopupActivityPromotionPack();
    ASSERT_EQ(Queue()._datas.size(), 1u);
    // Checked on the entry itself because the text from `TakeQueued` leaves out the pack type.
    EXPECT_EQ(Queue()._datas.begin()->promotionType, PromotionPack::PackType::Activity);
    // Both packs use priority 0, which holds one entry, so the activity pack that came first keeps
    // the place.
    popups.TryPopupConditionalPromotionPack();
    EXPECT_EQ(TakeQueued(), (std::vector<std::string>{"PromotionPack 0 0"})) << "one pack at a time";
}

}  // namespace

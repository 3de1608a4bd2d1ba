/*
 * Exercises the piggy bank activity from the server's list of activities to the value a room
 * commit carries. A test offers activities on the local server, lets the activity system fetch the
 * list and any files, and then watches the bank's state, events and queries. The system is a
 * singleton that tests reset to act out a restart, while the stored activity id and level outlive
 * that reset. Later tests cover the level table, the commit arithmetic, the packed bundle and the
 * round trip through the server's bag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ActivityFixture.h"
#include "BundlePacker.h"
#include "assets/resources/ResourcesManager.h"
#include "platform/assets/Template.h"
#include "GameFixture.h"
#include "game/commands/ServerCMD.h"
#include "ui/common/Global.h"
#include "monetisation/activities/PigBankCommit.h"
#include "monetisation/activities/UIPigBtn.h"
#include "platform/crypto/Hash.h"
#include "platform/engine/Clock.h"
#include "ui/PopupSubSystem.h"

namespace {

namespace fs = std::filesystem;
using State = NewActivityBase::ACTIVITYSTATE;
using localserver::GameFixture;

// Adds waits that leave the clock where it is, so cases set to the millisecond are not upset by
// the waiting itself.
class ActivitySystemTest : public ActivityTest {
protected:
    // CreateActivity without moving the clock; true once its completion has run.
    bool CreateNow() {
        bool recalled = false;
        NewActivitySystem::Instance().CreateActivity([&recalled] { recalled = true; });
        return RunUntil([&] { return recalled; });
    }
    // Waits (clock fixed) until the bank is ready, or its files' requests have all been answered.
    bool ReadyNow() {
        // Polled while the system is working, so Bank() is checked for null before its flag is
        // read.
        return RunUntil([] { return Bank() && Bank()->IsReady; });
    }
    size_t Fetches(const std::string& activityId, const std::string& entry) {
        // Counts requests for one served file of one activity. Tests compare it with zero, which
        // tells a file that was fetched from one that was left alone.
        return Transport().RequestsTo("/android/activities/" + activityId + "/" + entry).size();
    }
    // A file that cannot be read gives "(missing)" instead of ending the test, so a failed
    // comparison shows what happened.
    static std::string Read(const fs::path& file) {
        const auto bytes = engine::FileBytes::Read(file);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(missing)");
    }
    // Makes `id` ready now with `config`.
    void ReadyWith(const std::string& id, const std::string& config) {
        // The window opened an hour ago and runs for another 24, with rewards until 48, so the
        // bank comes up in the Activity state. A failed ASSERT here leaves only this helper, and
        // the calling test goes on.
        const uint64_t now = ServerNow();
        Offer({Activity(id, now - kHourMs, now + 24 * kHourMs, now + 48 * kHourMs, {}, config)});
        ASSERT_TRUE(CreateNow());
        ASSERT_TRUE(Bank() && Bank()->IsReady);
    }
};

TEST_F(ActivitySystemTest, TheFirstEntryIsClassifiedOnTheServerClockWithBothEndsInclusive) {
    struct Case {
        const char* name;
        int64_t start, end, rewardEnd;  // ms from now
        bool ready;
        State state;
    };
    // Signed, so that cases can lie before now. Added to the unsigned `now`, a negative offset
    // wraps round to the right earlier time.
    const int64_t h = kHourMs;
    // Both ends count as inside: at an end offset of 0 the bank is still in Activity, at -1 it is
    // in Show. The reward end behaves alike, with 0 still Show and -1 not ready at all.
    for (const Case& c : std::vector<Case>{
             {"at the start", 0, h, 2 * h, true, State::Activity},
             {"at the end time", -h, 0, h, true, State::Activity},
             {"just after the end", -2 * h, -1, h, true, State::Show},
             {"at the reward end", -2 * h, -h, 0, true, State::Show},
             {"after the reward end", -3 * h, -2 * h, -1, false, State::None},
             {"before the start", 1, h, 2 * h, false, State::None}}) {
        // Each case needs a new system, as a bank that is already ready would not be classified
        // again.
        NewActivitySystem::ResetInstance();
        const uint64_t now = ServerNow();
        // The second entry is always running, yet a first entry outside its window must leave the
        // bank with no id. That shows the system does not move on to the next entry.
        Offer({Activity("act-" + std::string(c.name), now + c.start, now + c.end, now + c.rewardEnd),
               Activity("second", now - h, now + h, now + 2 * h)});
        bool recalled = false;
        std::optional<State> readyIn;
        NewActivitySystem::Instance().CreateActivity([&recalled] { recalled = true; });
        // Added right after the call and before any frame runs, so the event cannot be missed. The
        // state is copied inside the listener, which proves it is set before the event is raised.
        Bank()->ActivityReady.Add([&readyIn] { readyIn = Bank()->ActivityState; });
        ASSERT_TRUE(RunUntil([&] { return recalled; })) << c.name;
        // The cases that must not become ready have no event to wait for, so a few frames give a
        // wrong one the chance to show.
        Frames(2);
        EXPECT_EQ(readyIn.has_value(), c.ready) << c.name;
        if (readyIn) {
            EXPECT_EQ(*readyIn, c.state) << c.name;
        }
        EXPECT_EQ(Bank()->ActivityId, c.ready ? "act-" + std::string(c.name) : "") << c.name;
    }
    const CGetResActivities sent = Received<CGetResActivities>().at(0);
    EXPECT_EQ(sent.platform(), PLATFORM_GOOGLE);
}

TEST_F(ActivitySystemTest, AnErrorRunsNothingWhileAnEmptyListOrAnUnknownTypeRunsTheCompletion) {
    Server().Script("CGetResActivities", {.errnoCode = 32});
    bool recalled = false;
    NewActivitySystem::Instance().CreateActivity([&recalled] { recalled = true; });
    // A callback that must not run cannot be waited for. The test waits until the server has the
    // request, then lets five frames pass for the answer to be handled.
    ASSERT_TRUE(RunUntil([&] { return Received<CGetResActivities>().size() == 1; }));
    Frames(5);
    EXPECT_FALSE(recalled) << "a server error runs no completion";
    // Without this the scripted error would go on answering the requests below.
    Server().ClearScript("CGetResActivities");

    // An empty list is a valid answer: the completion runs, but no bank becomes ready.
    Offer({});
    EXPECT_TRUE(CreateNow());
    EXPECT_FALSE(Bank()->IsReady);

    // Only the type differs from a running activity, so the type alone keeps the bank from
    // becoming ready.
    ResActivity unknown = Running("act-1");
    unknown.set_activity_type("piggy_bank");
    Offer({unknown});
    EXPECT_TRUE(CreateNow());
    Frames(2);
    EXPECT_FALSE(Bank()->IsReady);
    EXPECT_TRUE(CapturedLog().Contains("unknown activity type \"piggy_bank\""));
}

TEST_F(ActivitySystemTest, OnlyMissingOrChangedFilesAreFetchedAndMovedIntoTheirFolders) {
    // Serve returns the name under which the file is offered. The local copies below are written
    // without the hash, as a.ab and b.ab in the folder the path names.
    const std::string present = Serve("act-1", "ui/activity/kept", "a", "kept bytes");
    const std::string changed = Serve("act-1", "ui/activity/changed", "b", "new bytes");
    const std::string missing = Serve("act-1", "ui/activity/missing", "c", "fetched bytes");
    // Same bytes as the served file, so its hash matches and no request is made. The next file
    // holds other bytes under the right name, so its presence alone must not count.
    engine::FileBytes::Write(Downloads() / "ui/activity/kept/a.ab", engine::crypto::AsBytes("kept bytes"));
    engine::FileBytes::Write(Downloads() / "ui/activity/changed/b.ab", engine::crypto::AsBytes("old bytes"));
    Offer({Running("act-1", {present, changed, missing})});

    ASSERT_TRUE(CreateNow());
    ASSERT_TRUE(ReadyNow());
    EXPECT_EQ(Fetches("act-1", present), 0u);
    EXPECT_GT(Fetches("act-1", changed), 0u);
    EXPECT_GT(Fetches("act-1", missing), 0u);
    EXPECT_EQ(Read(Downloads() / "ui/activity/kept/a.ab"), "kept bytes");
    EXPECT_EQ(Read(Downloads() / "ui/activity/changed/b.ab"), "new bytes");
    EXPECT_EQ(Read(Downloads() / "ui/activity/missing/c.ab"), "fetched bytes");
    EXPECT_FALSE(fs::exists(Downloads() / missing)) << "the fetched file was moved, not copied";
    EXPECT_EQ(Bank()->ActivityState, State::Activity);
    ASSERT_TRUE(Bank()->PiggyBankTable);
    // The table comes with the activity's config rather than with the files, and holds one shop id
    // for each of the three levels.
    EXPECT_EQ(Bank()->PiggyBankTable->piggybank.at(0).Shop_id, (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(Stored().ActivityId(), MirelSDK::StorageText("act-1"));
    EXPECT_EQ(Bank()->GetNowLevel(), 0);
}

TEST_F(ActivitySystemTest, AFailedFetchOrARefusedNameLeavesTheActivityNotReadyAndWritesNothingOutside) {
    // Served names carry the MD5 of the bytes served, so that only the name decides.
    const std::string bytes = "x";
    const std::string md5 = engine::crypto::Hash::Md5Hex(bytes);
    std::string upper = md5;
    std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The download folder has to exist before its parent's entries are counted, or its own
    // creation would change the count.
    fs::create_directories(Downloads());
    const fs::path outside = Downloads().parent_path();
    const size_t filesOutside = std::distance(fs::directory_iterator(outside), fs::directory_iterator());
    // An accepted name has three folder parts, a file name, a lowercase MD5 of 32 characters and
    // ".ab", joined by underscores. Each entry breaks one rule: "..", a short or uppercase hash, a
    // slash, a folder too many or no extension. The last is well formed, but its file is not
    // there.
    for (const std::string& bad : {"ui_.._x_name_" + md5 + ".ab", "ui_a_b_name_" + md5.substr(1) + ".ab",
                                   "ui_a_b_name_" + upper + ".ab", "ui_a_b_.._" + md5 + ".ab",
                                   "ui_a_../../b_name_" + md5 + ".ab", "ui_a_b_c_name_" + md5 + ".ab",
                                   "ui_a_b_name_" + md5, "ui_a_b_absent_" + md5 + ".ab"}) {
        NewActivitySystem::ResetInstance();
        // The "absent" name is never written to the server's folder, so its fetch fails. The
        // others are really served, so a lack of bytes cannot be what stops them.
        if (bad.find("absent") == std::string::npos)
            engine::FileBytes::Write(DataFolder() / "server/android/activities/act-1" / bad, engine::crypto::AsBytes(bytes));
        Offer({Running("act-1", {bad})});
        ASSERT_TRUE(CreateNow()) << bad;
        // Nothing signals that an activity stays not ready, so time is played on to let a fetch
        // and a move happen if they were going to.
        Play(3);
        EXPECT_FALSE(Bank()->IsReady) << bad;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), filesOutside);
    EXPECT_FALSE(fs::exists(Downloads() / "b")) << "nothing was moved by a refused name";
}

TEST_F(ActivitySystemTest, ANewIdStartsAtLevelZeroAndTheSameIdKeepsItsLevelWithoutASecondInit) {
    Offer({Running("act-1")});
    ASSERT_TRUE(CreateNow());
    int inits = 0;
    // The bank is ready by now, so this listener counts only a second initialisation.
    Bank()->ActivityReady.Add([&inits] { ++inits; });
    Bank()->RaiseLevelAfterPurchase();
    EXPECT_EQ(Bank()->GetNowLevel(), 1);

    ASSERT_TRUE(CreateNow()) << "a second fetch while ready still runs the completion";
    EXPECT_EQ(inits, 0);
    EXPECT_EQ(Bank()->GetNowLevel(), 1);

    // Drops the system and its bank but not the stored id and level. The server still offers
    // act-1, so the id matches and level 1 is kept.
    NewActivitySystem::ResetInstance();  // a restart
    ASSERT_TRUE(CreateNow());
    EXPECT_TRUE(Bank()->IsReady);
    EXPECT_EQ(Bank()->GetNowLevel(), 1) << "the same activity keeps its level";

    NewActivitySystem::ResetInstance();
    // A different id is what sends the level back to 0, and the new id is then stored in place of
    // the old one.
    Offer({Running("act-2")});
    ASSERT_TRUE(CreateNow());
    EXPECT_EQ(Bank()->GetNowLevel(), 0);
    EXPECT_EQ(Stored().ActivityId(), MirelSDK::StorageText("act-2"));
}

TEST_F(ActivitySystemTest, APurchaseRaisesTheLevelUpToTwo) {
    Offer({Running("act-1")});
    ASSERT_TRUE(CreateNow());
    // Levels run from 0 to 2, one for each entry of the config's lists, so the third purchase has
    // to leave the level at 2.
    std::vector<int> levels;
    for (int purchase = 0; purchase < 3; ++purchase) {
        Bank()->RaiseLevelAfterPurchase();
        levels.push_back(Bank()->GetNowLevel());
    }
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 2}));
}

TEST_F(ActivitySystemTest, TheCountdownFollowsTheServerClockThroughShowToOver) {
    PopupSubSystem popups;
    popups.ToGlobal();
    const uint64_t now = ServerNow();
    // The countdown runs to the reward end, not to the end of the activity. It reads 03:00 now,
    // 02:00 when the show phase begins an hour later, and the bank is over after two hours more.
    Offer({Activity("act-1", now - kHourMs, now + kHourMs, now + 3 * kHourMs)});
    ASSERT_TRUE(CreateNow());
    int shows = 0, overs = 0;
    std::vector<std::string> times;
    Bank()->ShowReady.Add([&shows] { ++shows; });
    Bank()->ActivityOver.Add([&overs] { ++overs; });
    // Added ahead of the recording listener, so its exception would keep times from being recorded
    // if it were let through.
    Bank()->TimeCount.Add([](const std::string&) { throw std::runtime_error("a broken listener"); });
    Bank()->TimeCount.Add([&times](const std::string& time) { times.push_back(time); });
    Frames(1);
    EXPECT_EQ(times.back(), "03:00");

    // The server a day behind the device (as measured by the heartbeat), then the device clock a day on:
    // nothing changes.
    Server().SetClock([now] { return now - 24 * kHourMs; });
    MirelSDK::APIManager::Instance()->HeartBeat();
    // The offset is measured by the heartbeat's answer, so the device clock must not move until it
    // has turned negative.
    ASSERT_TRUE(RunUntil([] { return MirelSDK::APIManager::Instance()->ServerTimeOffset() < 0; }));
    // Server time is the device clock plus the offset: 24 hours forward and 24 hours back give the
    // same moment as before.
    engine::Clock::Advance(std::chrono::hours(24));
    Frames(2);
    EXPECT_EQ(Bank()->ActivityState, State::Activity);
    EXPECT_EQ(shows, 0);
    EXPECT_EQ(times.back(), "03:00");

    // Set as if the popup had already been tried, so that the show phase clearing it can be seen.
    popups.HasTryPopPigBank = true;
    engine::Clock::Advance(std::chrono::hours(1));
    Frames(3);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(Bank()->ActivityState, State::Show);
    EXPECT_FALSE(popups.HasTryPopPigBank) << "the show phase lets the bank pop once more";
    EXPECT_EQ(times.back(), "02:00") << "the broken listener stops nothing";
    EXPECT_EQ(shows, 1) << "once";

    engine::Clock::Advance(std::chrono::hours(2));
    Frames(3);
    EXPECT_EQ(overs, 1);
    EXPECT_FALSE(Bank()->IsReady);
    EXPECT_EQ(Bank()->ActivityState, State::None);

    // Once per run: a later bank in its show phase does not re-arm the popup.
    NewActivitySystem::ResetInstance();
    const uint64_t later = ServerNow();
    Offer({Activity("act-2", later - kHourMs, later + kHourMs, later + 3 * kHourMs)});
    ASSERT_TRUE(CreateNow());
    // Set again after the new bank is ready. It has to stay true through the change to Show,
    // although the system was reset in between.
    popups.HasTryPopPigBank = true;
    engine::Clock::Advance(std::chrono::hours(1));
    Frames(2);
    EXPECT_EQ(Bank()->ActivityState, State::Show);
    EXPECT_TRUE(popups.HasTryPopPigBank);
    // The subsystem is a local object registered as a global, so it has to be withdrawn before it
    // goes out of scope.
    popups.Release();
}

TEST_F(ActivitySystemTest, ReadyInTheShowPhaseRaisesNoShowReady) {
    PopupSubSystem popups;
    popups.ToGlobal();
    popups.HasTryPopPigBank = true;
    const uint64_t now = ServerNow();
    // The activity ended an hour ago and rewards last an hour more, so the bank starts in Show and
    // never passes from Activity into it. ShowReady marks that passage, so it must stay silent and
    // the popup flag must keep its value.
    Offer({Activity("act-1", now - 2 * kHourMs, now - kHourMs, now + kHourMs)});
    int shows = 0;
    bool recalled = false;
    // The listener is added inside the completion, which comes before the frames in which a wrong
    // ShowReady could still be raised.
    NewActivitySystem::Instance().CreateActivity([&] {
        recalled = true;
        Bank()->ShowReady.Add([&shows] { ++shows; });
    });
    ASSERT_TRUE(RunUntil([&] { return recalled && Bank()->IsReady; }));
    Frames(3);
    EXPECT_EQ(Bank()->ActivityState, State::Show);
    EXPECT_EQ(shows, 0);
    EXPECT_TRUE(popups.HasTryPopPigBank);
    popups.Release();
}

TEST_F(ActivitySystemTest, WithoutAUsableRowTheBankHasNoLimitsAndCountsAsFull) {
    // With no row, the two yes-or-no answers part ways: the bank cannot be bought, yet it counts
    // as full and shows the full icon of the lowest level.
    const auto expectNoTable = [](const NewActivityPigBank& bank, const std::string& why) {
        EXPECT_EQ(bank.GetNowMaxValue(), 0) << why;
        EXPECT_EQ(bank.GetNowLimiValue(), 0) << why;
        EXPECT_EQ(bank.GetNowScaleValue(), 0.0f) << why;
        EXPECT_FALSE(bank.GetNowPicShopTable()) << why;
        EXPECT_FALSE(bank.IsNowLevelLimiFinish()) << why;
        EXPECT_TRUE(bank.IsNowLevelMax()) << why;
        EXPECT_EQ(bank.GetNowPigIconName(), "PigLowLevelFullState") << why;
        EXPECT_EQ(bank.GetNowPigIconName1(), "LowLevelFullState") << why;
    };
    expectNoTable(NewActivityPigBank(), "before Init");
    // An empty list, a missing key, text that is not JSON, and a row whose Upper_Limit has two
    // entries where the other lists have three. The activity becomes ready with each of them, only
    // without usable limits.
    for (const std::string& config :
         {std::string(R"({"piggybank":[]})"), std::string("{}"), std::string("not json"),
          std::string(R"({"piggybank":[{"Upper_Limit":[5,6],"Room_Obtain":[1,1,1],"Purchase_Limit":[1,1,1],"Shop_id":[7,8,9]}]})")}) {
        NewActivitySystem::ResetInstance();
        // The config's length goes into the id ("act-2" for "{}"), so each config arrives as a
        // different activity.
        ReadyWith("act-" + std::to_string(config.size()), config);
        expectNoTable(*Bank(), config);
    }
    NewActivitySystem::ResetInstance();
    ReadyWith("act-1", localserver::ActivityService::kConfig);
    // The config is good here, but the stored level falls outside 0 to 2. It must be answered like
    // a missing row instead of being used as an index.
    Stored().NowPigLevel(5);
    expectNoTable(*Bank(), "level 5");
    Stored().NowPigLevel(-1);
    expectNoTable(*Bank(), "level -1");
}

TEST_F(ActivitySystemTest, TheQueriesReadTheStoredLevelsRowAndTheBagsValue) {
    ReadyWith("act-1", localserver::ActivityService::kConfig);
    struct Case {
        int level;
        uint32_t value;
        int max, limit;
        int shop;
        bool buyable, full;
        const char *icon, *icon1;
    };
    // The level picks the row, and the value is held against its two limits, both inclusive. At
    // level 0, 300 is enough to buy and 500 is full. At level 1, 999 is past 600 but still one
    // short of 1000.
    for (const Case& c : std::vector<Case>{
             {0, 0, 500, 300, 7, false, false, "PigLowLevelSimpleState", "LowLevelSimpleState"},
             {0, 300, 500, 300, 7, true, false, "PigLowLevelSimpleState", "LowLevelSimpleState"},
             {0, 500, 500, 300, 7, true, true, "PigLowLevelFullState", "LowLevelFullState"},
             {1, 999, 1000, 600, 8, true, false, "PigHighLevelSimpleState", "HighLevelSimpleState"},
             {2, 2000, 2000, 1200, 9, true, true, "PigVeryHighLevelFullState", "VeryHighLevelFullState"}}) {
        Stored().NowPigLevel(c.level);
        // The bag holds values by activity id. The large value under "other" would make every case
        // full if it were read by mistake.
        BankValues({{"act-1", c.value}, {"other", 99999}});
        const NewActivityPigBank& bank = *Bank();
        EXPECT_EQ(bank.GetNowPigValue(), c.value);
        EXPECT_EQ(bank.GetNowMaxValue(), c.max);
        EXPECT_EQ(bank.GetNowLimiValue(), c.limit);
        EXPECT_EQ(bank.GetNowScaleValue(), 0.5f);
        EXPECT_EQ(bank.GetNowPicShopTable()->id, c.shop);
        EXPECT_EQ(bank.IsNowLevelLimiFinish(), c.buyable) << c.level << " " << c.value;
        EXPECT_EQ(bank.IsNowLevelMax(), c.full) << c.level << " " << c.value;
        EXPECT_EQ(bank.GetNowPigIconName(), c.icon);
        EXPECT_EQ(bank.GetNowPigIconName1(), c.icon1);
    }
    // A bag with no entry for this activity reads as 0, not as an error.
    BankValues({{"other", 5}});
    EXPECT_EQ(Bank()->GetNowPigValue(), 0u);
    BankValues({{"act-1", 40}});
    Bank()->ClearPigValue();
    EXPECT_EQ(Bank()->GetNowPigValue(), 0u);
}

TEST_F(ActivitySystemTest, ACommitCarriesTheFilledValueWhileRunningAndTheValueInTheShowPhase) {
    // Asked before any activity is ready, so a commit made without a bank carries 0 and an empty
    // id.
    EXPECT_EQ(PigBankCommit::GetPigBankAllValue(30), 0u) << "no activity";
    EXPECT_EQ(PigBankCommit::GetPigBankAcitvityId(), "");
    ReadyWith("act-1", R"({"piggybank":[{"Upper_Limit":[100,1000,100000],"Room_Obtain":[50,50,50],)"
                       R"("Purchase_Limit":[50,600,1200],"Shop_id":[7,8,9]}]})");
    EXPECT_EQ(PigBankCommit::GetPigBankAcitvityId(), "act-1");
    struct Case {
        State state;
        uint32_t value, items, carried;
    };
    // Room_Obtain 50 adds half of the items' worth, up to the level's limit of 100: 90 + 15 is cut
    // to 100. Halves round to the even number, so 10 + 2.5 gives 12 and 10 + 3.5 gives 14. In Show
    // the value passes through unchanged, and in None it is 0.
    for (const Case& c : std::vector<Case>{{State::Activity, 90, 30, 100},
                                           {State::Activity, 90, 0, 90},
                                           {State::Activity, 10, 5, 12},
                                           {State::Activity, 10, 7, 14},
                                           {State::Activity, 0, 4'000'000'000u, 100},
                                           {State::Show, 90, 30, 90},
                                           {State::None, 90, 30, 0}}) {
        // The state is set by hand and no frame runs before the check, so the countdown cannot put
        // it back.
        Bank()->ActivityState = c.state;
        BankValues({{"act-1", c.value}});
        EXPECT_EQ(PigBankCommit::GetPigBankAllValue(c.items), c.carried) << c.value << " + " << c.items;
    }
    // Level 2 has a limit of 100000, high enough for the cap on the added amount to be met first:
    // half of 1,000,000 is 500,000, which is cut to 65535.
    Stored().NowPigLevel(2);
    Bank()->ActivityState = State::Activity;
    BankValues({{"act-1", 0}});
    EXPECT_EQ(PigBankCommit::GetPigBankAllValue(1'000'000), PigBankCommit::kMaxAdd)
        << "the added amount stops at 65535 before the level's limit";

    PopupSubSystem popups;
    popups.ToGlobal();
    // Back to the limit of 100, which the cases below count on.
    Stored().NowPigLevel(0);
    // Only the step from not full to full re-arms the popup. 100 to 100 was full already, and 50
    // to 90 does not reach the limit.
    for (const auto& [before, after, rearmed] : std::vector<std::tuple<uint32_t, uint32_t, bool>>{
             {90, 100, true}, {100, 100, false}, {50, 90, false}}) {
        popups.HasTryPopPigBank = true;
        BankValues({{"act-1", before}});
        // Fullness has to be read before the new bag replaces the old value, since AfterCommit is
        // told only how things stood before.
        const bool wasFull = PigBankCommit::IsBankFull();
        BankValues({{"act-1", after}});
        PigBankCommit::AfterCommit(wasFull);
        EXPECT_EQ(!popups.HasTryPopPigBank, rearmed) << before << " -> " << after;
    }
    popups.Release();
}

TEST_F(ActivitySystemTest, TheShippedPiggyBundleIsServedUnderItsActivityNameAndLoadsOnceLocal) {
    // Packed into a folder of its own rather than the download folder, so the piggy bundle can
    // become local only by being fetched.
    const fs::path packed = DataFolder() / "packed";
    const auto bundles =
        bundlepack::BundlePacker::Pack({SourceDir() / "content", packed, {"builtin", "configs", "models", "streaming"}});
    // Copies the bundles below ui/activity/ into the server's folder for act-1 and returns their
    // served names, which the offer then lists.
    const std::vector<std::string> files = bundlepack::BundlePacker::CopyActivityFiles(
        bundles, packed, "ui/activity/", DataFolder() / "server/android/activities/act-1");
    ASSERT_EQ(files.size(), 1u);
    // The folders are joined by underscores and the hash follows. Only the part before the hash is
    // checked, as the hash changes with the bundle's content.
    EXPECT_TRUE(files[0].starts_with("ui_activity_piggybank_uiactivitypiggybankprefab_")) << files[0];
    Offer({Running("act-1", files)});
    ASSERT_TRUE(CreateNow());
    ASSERT_TRUE(ReadyNow());
    // The served name has been turned back into folders, and the hash is gone from the file name.
    EXPECT_TRUE(fs::exists(Downloads() / "ui/activity/piggybank/uiactivitypiggybankprefab.ab"));

    // The resources manager is a component, so it needs a scene object, and it has to exist before
    // the icon is loaded from the bundle.
    engine::SceneObject::Create("SDK host")->AddComponent<MirelSDK::ResourcesManager>();
    const std::shared_ptr<engine::Template> button = Bank()->GetPigBankIcon();
    ASSERT_TRUE(button);
    const auto copy = button->Instantiate();
    EXPECT_TRUE(copy->GetComponent<UIPigBtn>());
    // Removed at once, so the copy does not stay in the scene after the test.
    engine::DestroyImmediate(copy);
}

TEST_F(ActivitySystemTest, TheServerKeepsTheBankACommitCarriesAndEveryBagBringsIt) {
    ReadyWith("act-1", localserver::ActivityService::kConfig);
    bool listed = false;
    ServerCMD::GetListLiveRoom([&listed](const std::any&) { listed = true; });
    ASSERT_TRUE(RunUntil([&] { return listed; }));
    // The design holds the square table (price 50), so the bank may take up to half of that.
    Bag bag = Server().Bags().BagOf(player);
    (*bag.mutable_items())[std::to_string(GameFixture::kTableItemId)] = 1;
    Server().Bags().SetBag(player, bag);
    // Node ids are the room's id times 100 plus the node's number, here the first node of the
    // room.
    const uint32_t tableNode = GameFixture::kModelRoomId * 100 + 1;
    RoomManager::ItemDataMap design;
    design.TryAdd(tableNode, std::make_shared<RoomManager::ItemData>(tableNode, nullptr, false,
                                                                     GameFixture::kTableItemId));
    bool committed = false;
    // The bank is empty and takes half of 30, so the commit carries 15. That is below 25, half of
    // the table's price, so the server keeps it whole. The flag takes the success value, so a
    // refused commit does not satisfy the wait.
    ServerCMD::CommitRoom(GameFixture::kModelRoomId, PigBankCommit::GetPigBankAcitvityId(),
                          PigBankCommit::GetPigBankAllValue(30), design,
                          [&committed](bool success, const auto&) { committed = success; });
    ASSERT_TRUE(RunUntil([&] { return committed; }));
    EXPECT_EQ(Server().Bags().BagOf(player).piggy_collect().at("act-1"), 15u);
    EXPECT_EQ(Bank()->GetNowPigValue(), 15u) << "the commit's bag";
    // Empties the client's copy, so the 15 read below can only have come with the bag fetched
    // next.
    BankValues({});
    bool fetched = false;
    ServerCMD::GetBagAll([&fetched](const std::any&) { fetched = true; });
    ASSERT_TRUE(RunUntil([&] { return fetched; }));
    EXPECT_EQ(Bank()->GetNowPigValue(), 15u) << "any later bag";
}

}  // namespace

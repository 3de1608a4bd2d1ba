/*
 * Puts the account record, the Domora record and the list and map containers through single
 * changes, then checks how many marks each change reports and whether any of them asked for a
 * forced sync. The marks reach the tests through a callback held statically by StorageChange, so a
 * MarkCounter has to exist before the change under test is made. The table tests build a new
 * counter and new storage for each row, so no row depends on another. The last tests check the
 * force flag of a container and the state and marks that Clear leaves behind.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/save/SaveDocument.h"
#include "net/save/StorageChange.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageDictionary.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageList.h"

using MirelSDK::StorageChange;
using MirelSDK::StorageCommon;
using MirelSDK::StorageDictionary;
using MirelSDK::StorageList;
using MirelSDK::StorageText;

namespace {

// Stands in for the save manager's counter: the local version and the force flag.
class MarkCounter {
public:
    // The callback captures this, so the counter has to stay at one address for as long as it is
    // installed.
    MarkCounter() {
        StorageChange::SetCounter([this](bool force) {
            ++localVersion;
            // The flag is sticky: one forcing mark among several keeps it true until Reset, so it
            // tells that some mark forced, not which one.
            syncForce = syncForce || force;
        });
    }
    // Withdraws the callback before the object it points to goes away. Tests declare the counter
    // first, so it is destroyed after the storage objects declared below it.
    ~MarkCounter() { StorageChange::SetCounter(nullptr); }
    void Reset() {
        localVersion = 0;
        syncForce = false;
    }

    uint64_t localVersion = 0;
    bool syncForce = false;
};

struct Marks {
    uint64_t count;
    bool force;
};

// The table loops share these two checks, so the label is what tells which row failed. EXPECT
// rather than ASSERT lets the remaining rows run.
void ExpectMarks(const MarkCounter& counter, Marks expected, const std::string& label) {
    EXPECT_EQ(counter.localVersion, expected.count) << label;
    EXPECT_EQ(counter.syncForce, expected.force) << label;
}

}  // namespace

TEST(SaveRecordsTest, SettersMarkOnlyRealChangesAndForceByRow) {
    struct Case {
        const char* label;
        // Brings the records to the starting state; marks made here are dropped before the change
        // is measured.
        std::function<void(StorageCommon&, StorageDomora&)> prepare;
        std::function<void(StorageCommon&, StorageDomora&)> change;
        Marks expected;
    };
    // Rows using this start from freshly constructed records. That is why setting Country to ""
    // counts as no change, while setting ActivityId to "" does: the first starts empty, the second
    // null.
    const auto nothing = [](StorageCommon&, StorageDomora&) {};
    // Null and empty text are different values, so moving between them marks in either direction.
    // Whether a mark forces depends on the field: PlayerId forces, while Country and InstalledAt
    // do not.
    const std::vector<Case> cases = {
        {"PlayerId new", nothing, [](StorageCommon& c, StorageDomora&) { c.PlayerId(42); }, {1, true}},
        {"PlayerId same",
         [](StorageCommon& c, StorageDomora&) { c.PlayerId(42); },
         [](StorageCommon& c, StorageDomora&) { c.PlayerId(42); },
         {0, false}},
        {"Country new", nothing, [](StorageCommon& c, StorageDomora&) { c.Country("CN"); }, {1, false}},
        {"Country same", nothing, [](StorageCommon& c, StorageDomora&) { c.Country(""); }, {0, false}},
        {"DeviceId null to empty",
         [](StorageCommon& c, StorageDomora&) { c.DeviceId(std::nullopt); },
         [](StorageCommon& c, StorageDomora&) { c.DeviceId(""); },
         {1, true}},
        {"DeviceId empty to null",
         nothing,
         [](StorageCommon& c, StorageDomora&) { c.DeviceId(std::nullopt); },
         {1, true}},
        {"RevenueCount new", nothing, [](StorageCommon& c, StorageDomora&) { c.RevenueCount(1); }, {1, true}},
        {"InstalledAt new", nothing, [](StorageCommon& c, StorageDomora&) { c.InstalledAt(5); }, {1, false}},
        {"abtests entry",
         nothing,
         [](StorageCommon& c, StorageDomora&) { c.Abtests().Set("a", "b"); },
         {1, false}},
        {"NotFirstPlay new",
         nothing,
         [](StorageCommon&, StorageDomora& d) { d.NotFirstPlay(true); },
         {1, true}},
        {"ActivityId null to empty",
         nothing,
         [](StorageCommon&, StorageDomora& d) { d.PigBank().ActivityId(""); },
         {1, true}},
        {"ActivityId null to null",
         nothing,
         [](StorageCommon&, StorageDomora& d) { d.PigBank().ActivityId(std::nullopt); },
         {0, false}},
        {"LikeUs new",
         nothing,
         [](StorageCommon&, StorageDomora& d) { d.CommonData().LikeUs(true); },
         {1, true}},
        {"VAdsDaily new",
         nothing,
         [](StorageCommon&, StorageDomora& d) { d.VadsCount().VAdsDaily(3); },
         {1, true}},
        {"CongratsUiIndex new",
         nothing,
         [](StorageCommon&, StorageDomora& d) { d.Bi().CongratsUiIndex(1); },
         {1, true}},
    };
    for (const Case& each : cases) {
        MarkCounter counter;
        StorageCommon common;
        StorageDomora domora;
        each.prepare(common, domora);
        // Without this, "PlayerId same" would see the mark from its prepare step and report 1
        // instead of 0.
        counter.Reset();
        each.change(common, domora);
        ExpectMarks(counter, each.expected, each.label);
    }
}

TEST(SaveRecordsTest, ListOperationsMarkByRule) {
    using List = StorageList<int>;
    struct Case {
        const char* label;
        std::function<void(List&)> operation;
        std::vector<int> expectedItems;
        // Only the count is listed; the force flag follows from it, because the list under test is
        // built with forcing on.
        uint64_t expectedMarks;
    };
    // Every row starts from {3, 1, 2}. Marks count calls, not elements: AddRange with two items
    // still gives 1. Removals mark even when nothing matches, whereas Set with an equal value does
    // not, and a call that throws leaves both items and count untouched.
    const std::vector<Case> cases = {
        {"Add", [](List& l) { l.Add(4); }, {3, 1, 2, 4}, 1},
        {"AddRange",
         [](List& l) {
             l.AddRange(std::vector<int>{7, 8});
         },
         {3, 1, 2, 7, 8},
         1},
        {"Insert", [](List& l) { l.Insert(0, 9); }, {9, 3, 1, 2}, 1},
        {"InsertRange", [](List& l) { l.InsertRange(3, std::vector<int>{5}); }, {3, 1, 2, 5}, 1},
        {"Clear", [](List& l) { l.Clear(); }, {}, 1},
        {"RemoveAt", [](List& l) { l.RemoveAt(1); }, {3, 2}, 1},
        {"RemoveRange", [](List& l) { l.RemoveRange(0, 2); }, {2}, 1},
        {"Remove present", [](List& l) { EXPECT_TRUE(l.Remove(1)); }, {3, 2}, 1},
        {"Remove absent still marks", [](List& l) { EXPECT_FALSE(l.Remove(7)); }, {3, 1, 2}, 1},
        {"RemoveAll none matching still marks",
         [](List& l) { EXPECT_EQ(l.RemoveAll([](int v) { return v > 5; }), 0u); },
         {3, 1, 2},
         1},
        {"RemoveAll", [](List& l) { EXPECT_EQ(l.RemoveAll([](int v) { return v < 3; }), 2u); }, {3}, 1},
        {"Reverse", [](List& l) { l.Reverse(); }, {2, 1, 3}, 1},
        {"Sort", [](List& l) { l.Sort(); }, {1, 2, 3}, 1},
        {"Set different", [](List& l) { l.Set(0, 5); }, {5, 1, 2}, 1},
        {"Set equal", [](List& l) { l.Set(0, 3); }, {3, 1, 2}, 0},
        {"RemoveAt out of range",
         [](List& l) { EXPECT_THROW(l.RemoveAt(3), std::out_of_range); },
         {3, 1, 2},
         0},
        {"Set out of range", [](List& l) { EXPECT_THROW(l.Set(3, 1), std::out_of_range); }, {3, 1, 2}, 0},
        {"Reads",
         [](List& l) {
             EXPECT_EQ(l[1], 1);
             EXPECT_TRUE(l.Contains(2));
             // The expected vector sits in its own parentheses because the preprocessor would
             // otherwise split the macro arguments at the commas inside the braces.
             EXPECT_EQ(l.ConvertAll([](int v) { return std::to_string(v); }),
                       (std::vector<std::string>{"3", "1", "2"}));
         },
         {3, 1, 2},
         0},
    };
    for (const Case& each : cases) {
        MarkCounter counter;
        List list(true);
        // Loading must not mark: there is no Reset after it, so a mark here would break the rows
        // that expect 0.
        list.AppendLoaded({3, 1, 2});
        each.operation(list);
        EXPECT_EQ(list.Items(), each.expectedItems) << each.label;
        ExpectMarks(counter, {each.expectedMarks, each.expectedMarks > 0}, each.label);
    }
}

TEST(SaveRecordsTest, MapOperationsMarkByRule) {
    using Map = StorageDictionary<std::string, int>;
    struct Case {
        const char* label;
        std::function<void(Map&)> operation;
        // A sequence of pairs, so the order of entries is checked as well as their content;
        // changing "a" to 5 has to keep it ahead of "b".
        std::vector<std::pair<std::string, int>> expectedEntries;
        uint64_t expectedMarks;
    };
    const std::vector<Case> cases = {
        {"Add new", [](Map& m) { EXPECT_TRUE(m.Add("c", 3)); }, {{"a", 1}, {"b", 2}, {"c", 3}}, 1},
        {"Add present is refused", [](Map& m) { EXPECT_FALSE(m.Add("a", 9)); }, {{"a", 1}, {"b", 2}}, 0},
        {"Set new key", [](Map& m) { m.Set("c", 3); }, {{"a", 1}, {"b", 2}, {"c", 3}}, 1},
        {"Set other value", [](Map& m) { m.Set("a", 5); }, {{"a", 5}, {"b", 2}}, 1},
        {"Set same value", [](Map& m) { m.Set("a", 1); }, {{"a", 1}, {"b", 2}}, 0},
        {"Remove present", [](Map& m) { EXPECT_TRUE(m.Remove("a")); }, {{"b", 2}}, 1},
        {"Remove absent still marks", [](Map& m) { EXPECT_FALSE(m.Remove("z")); }, {{"a", 1}, {"b", 2}}, 1},
        {"Clear", [](Map& m) { m.Clear(); }, {}, 1},
        {"Reads",
         [](Map& m) {
             EXPECT_EQ(m["b"], 2);
             // Reading an absent key throws instead of inserting a default as std::map would, so
             // the entries stay at two.
             EXPECT_THROW(m["z"], std::out_of_range);
             int value = 0;
             EXPECT_TRUE(m.TryGetValue("a", value));
             EXPECT_EQ(value, 1);
         },
         {{"a", 1}, {"b", 2}},
         0},
    };
    for (const Case& each : cases) {
        MarkCounter counter;
        Map map(true);
        OrderedMap<int> loaded;
        loaded.Set("a", 1);
        loaded.Set("b", 2);
        // As with the list, filling from loaded data has to leave the count at 0, since no Reset
        // follows.
        map.SetLoaded(loaded);
        each.operation(map);
        std::vector<std::pair<std::string, int>> entries(map.begin(), map.end());
        EXPECT_EQ(entries, each.expectedEntries) << each.label;
        ExpectMarks(counter, {each.expectedMarks, each.expectedMarks > 0}, each.label);
    }
}

TEST(SaveRecordsTest, ContainerWithoutForceFlagMarksWithoutForcing) {
    MarkCounter counter;
    StorageList<std::string> list(false);
    // The list is already empty, yet Clear still marks once.
    list.Clear();
    ExpectMarks(counter, {1, false}, "list");
    // Switching the flag adds no mark of its own: the total goes from 1 to 2 through the Add
    // alone.
    list.SyncForce(true);
    list.Add("x");
    ExpectMarks(counter, {2, true}, "after SyncForce set");
}

TEST(SaveRecordsTest, ClearEmptiesEveryContainerAndResetsScalarsThroughSetters) {
    MarkCounter counter;
    StorageDomora domora;
    domora.NotFirstPlay(true);
    // Four of the ten containers get an entry here; the other six stay empty, to show that Clear
    // marks them too.
    domora.Guide().GuideStepListNew().Add(1);
    domora.MailData().MailState().Set("7", 1);
    domora.CommonData().Goods().Set("g", 2);
    domora.Bi().IsFinishedBiList().Add("done");
    domora.PigBank().NowPigLevel(4);
    domora.CommonData().RewardLastShowDay("2024-03-01");
    counter.Reset();

    domora.Clear();

    // Ten lists and maps mark once each, filled or not; NotFirstPlay, NowPigLevel and the four null or set
    // texts (three in commonData, activityId) change once each.
    ExpectMarks(counter, {10 + 2 + 4, true}, "Clear");
    // Clear leaves these four texts empty, while a new record has them null, so they are set to ""
    // before comparing. The setters below mark the counter as well, which is harmless because it
    // was checked above.
    StorageDomora fresh;
    fresh.CommonData().InterstialLastShowDay("");
    fresh.CommonData().RewardLastShowDay("");
    fresh.CommonData().StarterPackShowTime("");
    fresh.PigBank().ActivityId("");
    MirelSDK::StorageBase* cleared[] = {&domora};
    MirelSDK::StorageBase* expected[] = {&fresh};
    // Comparing the written forms covers whatever the server form contains without listing each
    // field.
    EXPECT_EQ(MirelSDK::SaveDocument::Write(cleared, MirelSDK::SaveForm::Server),
              MirelSDK::SaveDocument::Write(expected, MirelSDK::SaveForm::Server));
}

TEST(SaveRecordsTest, ClearOfAccountRecordSetsTextsEmptyAndNumbersZero) {
    MarkCounter counter;
    StorageCommon common;
    common.PlayerId(7);
    // Null rather than empty, so that the reset to "" is a real change and gets counted.
    common.Country(std::nullopt);
    common.ResVersion("1.2");
    common.Abtests().Set("x", "y");
    counter.Reset();
    common.Clear();
    EXPECT_EQ(common.PlayerId(), 0u);
    EXPECT_EQ(common.Country(), StorageText(""));
    EXPECT_EQ(common.ResVersion(), StorageText(""));
    EXPECT_TRUE(common.Abtests().empty());
    // One mark each for PlayerId, Country, ResVersion and Abtests. Fields still at their defaults
    // add nothing, and the PlayerId change alone is enough to set the force flag.
    ExpectMarks(counter, {4, true}, "Clear");
}

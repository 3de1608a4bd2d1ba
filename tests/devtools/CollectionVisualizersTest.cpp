/*
 * These tests draw collections in the data inspector and check the resulting rows, edits and
 * cached state. A test fills the shared bag, opens rows by path and draws; later frames run the
 * same drawing function again, so changes to data, options or the clock show up on the next frame.
 * Search text and other per-collection state live in a static cache keyed by path, which the
 * fixture empties before each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "devtools/InspectorFixture.h"
#include "devtools/inspector/collections/GUIContainerTools.h"
#include "devtools/inspector/reflect/TypeOf.h"
#include "platform/engine/Clock.h"

using DataInspector::GUIContainerTools;
using ::testing::ElementsAre;
using reflect::TypeOf;
using reflect::Value;
using namespace std::chrono_literals;

namespace {

// Each value equals its own index, which makes a row's label and its content easy to match.
std::vector<int> Range(int count) {
    std::vector<int> values(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) values[static_cast<size_t>(i)] = i;
    return values;
}

class CollectionVisualizersTest : public InspectorFixture {
protected:
    // Tests reuse paths such as "bag.numbers", so without this a search or row state from an
    // earlier test would carry over.
    CollectionVisualizersTest() { GUIContainerTools::guiCache.clear(); }

    // Draws the bag with its rows at `open` paths open.
    void DrawBag(std::initializer_list<const char*> open) {
        // Rows opened by an earlier call stay open, because paths are only ever set to true here.
        for (const char* path : open) inspector.isFoldout[path] = true;
        Draw([this] {
            try {
                inspector.Inspect("bag", "bag", reflect::Box(bag));
            } catch (const std::out_of_range&) {
                // The exception is caught within the drawing function and counted, so a test can
                // check for it without ending the GUI pass.
                ++outOfRange;
            }
        });
    }
    int CountShown(const std::string& text) const {
        const auto texts = Texts();
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }
    // The clock moves first and a frame follows, since timed work such as filtering and sweeping
    // takes effect while drawing.
    void Wait(std::chrono::milliseconds delay) {
        engine::Clock::Advance(delay);
        Frames(1);
    }

    std::shared_ptr<fixtures::Bag> bag = std::make_shared<fixtures::Bag>();
    int outOfRange = 0;
};

TEST_F(CollectionVisualizersTest, AListShowsItsCountSizeAndElements) {
    bag->numbers = std::make_shared<std::vector<int>>(std::vector<int>{4, 5, 6});
    DrawBag({"bag"});
    const int row = engine::ImmediateGui::IndexOf("numbers");
    EXPECT_EQ(Layout().at(row + 1).text, "Count: 3");
    EXPECT_EQ(Layout().at(row + 3).text, "-");
    DrawBag({"bag", "bag.numbers"});
    // "Search: " is among the texts asked for but not among those expected: three elements are too
    // few for a search box.
    EXPECT_THAT(Among({"Size", "0", "1", "2", "Search: "}), ElementsAre("Size", "0", "1", "2"));
    EXPECT_EQ(FieldAfter("2"), "6");
}

TEST_F(CollectionVisualizersTest, TheSearchBoxAppearsFromTheThreshold) {
    for (const int count : {9, 10}) {
        bag->numbers = std::make_shared<std::vector<int>>(Range(count));
        DrawBag({"bag", "bag.numbers"});
        EXPECT_EQ(Shows("Search: "), count == 10) << count;
    }
}

TEST_F(CollectionVisualizersTest, LargeCollectionsFoldIntoBuckets) {
    bag->numbers = std::make_shared<std::vector<int>>(Range(31));
    DrawBag({"bag", "bag.numbers"});
    // Buckets hold 30 elements by default, so 31 elements make one full bucket, 0 to 29, and a
    // second with only element 30.
    EXPECT_THAT(Among({"0, ...", "30, ..."}), ElementsAre("0, ...", "30, ..."));
    EXPECT_TRUE(inspector.isFoldout.contains("bag.numbers[0~29]"));
    EXPECT_TRUE(inspector.isFoldout.contains("bag.numbers[30~30]"));

    bag->numbers = std::make_shared<std::vector<int>>(Range(901));
    DrawBag({"bag", "bag.numbers", "bag.numbers[0~899]"});
    EXPECT_EQ(CountShown("900, ..."), 1);
    int groups = 0;
    for (const auto& text : Texts()) groups += text.ends_with(", ...");
    // With 901 elements the buckets nest: the outer level has 0 to 899 (30 × 30) and 900, and
    // opening the first shows 30 inner buckets, which gives 2 + 30 labels.
    EXPECT_EQ(groups, 2 + 30);
    EXPECT_TRUE(inspector.isFoldout.contains("bag.numbers[870~899]"));

    // A bucket size of 1 would never reduce the number of rows. The labels 0 and 2 show that
    // buckets of two are used instead.
    inspector.options->listBucketSize = 1;
    bag->numbers = std::make_shared<std::vector<int>>(Range(3));
    Frames(1);
    EXPECT_THAT(Among({"0, ...", "2, ..."}), ElementsAre("0, ...", "2, ..."));
}

TEST_F(CollectionVisualizersTest, SearchAppliesOnceTypingPausesAndAtMostOnceASecond) {
    bag->table = std::make_shared<std::map<std::string, int>>();
    for (const char* key : {"ab1", "ab2", "Ab3", "xab", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8"}) (*bag->table)[key] = 1;
    DrawBag({"bag", "bag.table"});
    TypeAfter("Search: ", "ab");
    EXPECT_TRUE(Shows("c1")) << "the filter waits for a pause";
    Wait(600ms);
    // The filter matches anywhere in the key and respects letter case, so "xab" stays and "Ab3" is
    // dropped.
    EXPECT_THAT(Among({"ab1", "ab2", "Ab3", "xab", "c1"}), ElementsAre("ab1", "ab2", "xab"));

    const auto& search = *GUIContainerTools::guiCache.at("bag.table").searchInput;
    std::vector<std::string> filters;
    // The entries come every 300 ms, too close together to count as a pause. At 900 ms "abc" is
    // too early, at 1200 ms the text equals the active filter, and at 1500 ms "a" is applied. The
    // last entry, at 2400 ms, comes just 900 ms after that change.
    for (const char* typed : {"a", "ab", "abc", "ab", "a", "ab", "abc", "ab"}) {
        engine::Clock::Advance(300ms);
        TypeAfter("Search: ", typed);
        if (filters.empty() || filters.back() != search.filter) filters.push_back(search.filter);
    }
    EXPECT_THAT(filters, ElementsAre("ab", "a")) << "one change in 2.4 s of typing, once it has lasted a second";

    // Erasing three of the twelve keys leaves nine, below the threshold of ten. The search text is
    // cleared along with the box, or a filter that nobody can see would go on hiding rows.
    bag->table->erase("c6"), bag->table->erase("c7"), bag->table->erase("c8");
    Frames(1);
    EXPECT_EQ(search.text, "");
    EXPECT_FALSE(Shows("Search: "));
}

TEST_F(CollectionVisualizersTest, AnInputPassSeesTheRowsOfItsLayoutPass) {
    bag->numbers = std::make_shared<std::vector<int>>(Range(3));
    bool shrinkAfterLayout = false;
    inspector.isFoldout["bag"] = inspector.isFoldout["bag.numbers"] = true;
    Draw([&] {
        try {
            inspector.Inspect("bag", "bag", reflect::Box(bag));
        } catch (const std::out_of_range&) {
            ++outOfRange;
        }
        // An immediate-mode GUI expects the input pass to draw the same controls as the layout
        // pass before it. Shrinking the list between the two checks that the rows are fixed at
        // layout time, even though reading a removed element then throws.
        if (shrinkAfterLayout && engine::ImmediateGui::CurrentEventType() == engine::GuiEventType::Layout) bag->numbers->resize(1);
    });
    shrinkAfterLayout = true;
    engine::ImmediateGui::Click(0);
    Frames(1);
    EXPECT_EQ(outOfRange, 1) << "the input pass still draws row 2 and reads past the end";
    shrinkAfterLayout = false;
    // The next layout pass takes up the new size, so the count of exceptions stays at 1 and one
    // row is left.
    Frames(1);
    EXPECT_EQ(outOfRange, 1);
    EXPECT_THAT(Among({"0", "1", "2"}), ElementsAre("0"));
}

TEST_F(CollectionVisualizersTest, EnumerationKeysSortByTextAndKeepTheirValues) {
    bag->moods = std::make_shared<std::map<fixtures::Mood, int>>(
        std::map<fixtures::Mood, int>{{fixtures::Mood::Calm, 1}, {fixtures::Mood::Angry, 2}});
    DrawBag({"bag", "bag.moods"});
    EXPECT_THAT(Among({"Calm", "Angry"}), ElementsAre("Calm", "Angry"));
    inspector.options->sortFields = true;
    Frames(1);
    EXPECT_THAT(Among({"Calm", "Angry"}), ElementsAre("Angry", "Calm"));
    EXPECT_EQ(FieldAfter("Angry"), "2");
    // Sorting changes only the order of the rows. The edit must reach the entry with the key
    // Angry, not the one that holds the same position in the map.
    TypeAfter("Angry", "5");
    EXPECT_EQ(bag->moods->at(fixtures::Mood::Angry), 5);
    EXPECT_EQ(bag->moods->at(fixtures::Mood::Calm), 1);
}

TEST_F(CollectionVisualizersTest, LongKeysAreCut) {
    const std::string key = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
    // The key has 40 characters; the first 12 and the last 12 are kept around three dots, which
    // makes 27.
    EXPECT_EQ(GUIContainerTools::CutName(key), "0123456789ab...stuvwxyzABCD");
    EXPECT_EQ(GUIContainerTools::CutName("short\nname"), "shortname");
    bag->table = std::make_shared<std::map<std::string, int>>(std::map<std::string, int>{{key, 1}});
    DrawBag({"bag", "bag.table"});
    EXPECT_TRUE(Shows(GUIContainerTools::CutName(key)));
}

TEST_F(CollectionVisualizersTest, SizeEditsResizeReplaceOrKeep) {
    bag->numbers = std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3});
    bag->names = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a", "b", "c"});
    const auto* oldNames = bag->names.get();
    DrawBag({"bag", "bag.numbers", "bag.names"});
    // Both open lists have a "Size" field; the index 1 picks the second one, which belongs to
    // names.
    TypeAfter("Size", "5", 1);
    // The two lists resize differently: names gets a new vector with the old elements copied and
    // the rest empty, while numbers is changed in place and keeps its address.
    EXPECT_NE(bag->names.get(), oldNames);
    EXPECT_EQ(*bag->names, (std::vector<std::string>{"a", "b", "c", "", ""}));
    Frames(1);
    const auto* list = bag->numbers.get();
    TypeAfter("Size", "2");
    EXPECT_EQ(*bag->numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(bag->numbers.get(), list);
    for (const char* unparsable : {"", "x"}) {
        Frames(1);
        TypeAfter("Size", unparsable);
        EXPECT_EQ(bag->numbers->size(), 2u) << unparsable;
    }
    Frames(1);
    // Text that isn't a number leaves the size alone, but a negative number does parse and counts
    // as 0.
    TypeAfter("Size", "-2");
    EXPECT_TRUE(bag->numbers->empty());
}

TEST_F(CollectionVisualizersTest, BrowsingAClassListsItsStatics) {
    const Value settings = Value::Type(TypeOf<fixtures::Settings>());
    inspector.isFoldout["Settings"] = true;
    Draw([&] { inspector.Inspect("Settings", "Settings", settings); });
    EXPECT_FALSE(Shows("Answer"));
    EXPECT_FALSE(Shows("hiddenValue"));
    EXPECT_TRUE(Shows("Search: ")) << "ten members";
    // A class being browsed goes through the same search and row drawing as a collection but has
    // no count row.
    for (const auto& text : Texts()) EXPECT_FALSE(text.starts_with("Count: "));
    inspector.options->showProperties = true;
    inspector.options->showNonPublicFields = true;
    Frames(1);
    EXPECT_THAT(Among({"value9", "hiddenValue", "Answer", "Broken"}), ElementsAre("value9", "hiddenValue", "Answer", "Broken"));
    // A property whose getter fails shows a message in its own field, and the other members are
    // still drawn.
    EXPECT_EQ(FieldAfter("Broken"), "read failed");
    TypeAfter("value3", "33");
    EXPECT_EQ(fixtures::Settings::values[3], 33);
    // The edit reached a static array that outlives this test, so the old value is put back for
    // the others.
    fixtures::Settings::values[3] = 3;
}

TEST_F(CollectionVisualizersTest, TheSweepDropsStatesOfReclaimedCollections) {
    auto kept = std::make_shared<std::vector<int>>(Range(2));
    auto dropped = std::make_shared<std::vector<int>>(Range(2));
    inspector.isFoldout["kept"] = inspector.isFoldout["dropped"] = true;
    bool drawDropped = true;
    Draw([&] {
        inspector.Inspect("kept", "kept", reflect::Box(kept));
        if (drawDropped) inspector.Inspect("dropped", "dropped", reflect::Box(dropped));
    });
    // Drawing stops before the pointer is released, because the drawing function captures it by
    // reference and would otherwise box an empty one.
    drawDropped = false;
    dropped.reset();
    Frames(1);
    EXPECT_TRUE(GUIContainerTools::guiCache.contains("dropped"));
    // The cached state survives the frame after the release and goes only once the clock has moved
    // on, so the sweep runs at intervals and not on every frame.
    Wait(1500ms);
    EXPECT_FALSE(GUIContainerTools::guiCache.contains("dropped"));
    EXPECT_TRUE(GUIContainerTools::guiCache.contains("kept"));
}

TEST_F(CollectionVisualizersTest, ASetShowsItsCountAndElements) {
    bag->set = std::make_shared<std::set<int>>(std::set<int>{3, 1});
    DrawBag({"bag", "bag.set"});
    EXPECT_TRUE(Shows("Count: 2"));
    // The set is ordered, so index 0 holds 1 although 3 was given first.
    EXPECT_EQ(FieldAfter("0"), "1");
    // Elements of a std::set can't be changed in place without risking its order, so typing into a
    // row leaves the set as it was.
    TypeAfter("1", "7");
    EXPECT_EQ(*bag->set, (std::set<int>{1, 3}));
}

}  // namespace

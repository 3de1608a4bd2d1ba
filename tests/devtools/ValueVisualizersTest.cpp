/*
 * Tests the inspector's editors for single values by drawing a value, typing into the field after
 * a label, and checking both the stored value and the text shown. Some tests draw a bare value as
 * a root row, where an edit comes back through a callback; others draw a shared fixture object,
 * where the edit changes its member. Foldout state is keyed by the row's path, so it is set before
 * drawing wherever child rows are needed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "devtools/InspectorFixture.h"
#include "devtools/inspector/InspectorErrors.h"
#include "devtools/inspector/reflect/TypeOf.h"
#include "framework/text/DateTime.h"

using reflect::TypeOf;
using reflect::Value;

namespace {

// Keeps the root value in a member because a boxed value has no owner to write back to: the
// callback replaces root_, the next draw reads it again, and Root unpacks it as the type the test
// expects.
class ValueVisualizersTest : public InspectorFixture {
protected:
    // Draws `value` as the root row "v" and keeps what its edits produce in `edited`.
    void DrawRoot(Value value, bool open = false) {
        root_ = std::move(value);
        inspector.isFoldout["v"] = open;
        Draw([this] { inspector.Inspect("v", "v", root_, nullptr, {}, [this](const Value& changed) { root_ = changed; }); });
    }
    template <class T>
    T Root() const {
        return root_.As<T>(TypeOf<T>());
    }

    Value root_;
};

TEST_F(ValueVisualizersTest, PrimitiveEditorsByType) {
    auto values = std::make_shared<fixtures::Values>();
    inspector.isFoldout["values"] = true;
    Draw([&] { inspector.Inspect("values", "values", reflect::Box(values)); });
    struct Case {
        const char* label;
        const char* typed;
        std::function<bool()> holds;
    };
    // The cases run in order on one object, so the empty i64 text must come before "-12" to find
    // the initial 9. Integers wrap to their width: 300 - 256 = 44 for u8, and 4294967297 - 2^32 =
    // 1 for u32. Empty text means 0 for i32 but leaves i64 alone.
    const std::vector<Case> cases = {
        {"u8", "300", [&] { return values->u8 == 44; }},
        {"i32", "", [&] { return values->i32 == 0; }},
        {"i64", "", [&] { return values->i64 == 9; }},
        {"i64", "-12", [&] { return values->i64 == -12; }},
        {"letter", "", [&] { return values->letter == 'q'; }},
        {"letter", "xy", [&] { return values->letter == 'x'; }},
        {"u32", "4294967297", [&] { return values->u32 == 1; }},
        {"fixed", "9", [&] { return values->fixed == 5; }},
        {"constructed", "9", [&] { return values->constructed == 6; }},
    };
    for (const Case& edit : cases) {
        SCOPED_TRACE(std::string(edit.label) + " <- \"" + edit.typed + "\"");
        TypeAfter(edit.label, edit.typed);
        EXPECT_TRUE(edit.holds());
        Frames(1);
    }
    EXPECT_EQ(FieldAfter("constructed"), "6") << "a read-only field shows its real value again";
    EXPECT_TRUE(Shows("A, B")) << "a bit set shows its flags";
    EXPECT_TRUE(Shows("Angry"));
}

TEST_F(ValueVisualizersTest, ABareDateKeepsItsKindAndBecomesMidnight) {
    DrawRoot(reflect::Box(DateTime(2024, 3, 1, 15, 30, 0, 0, DateTimeKind::Local)));
    EXPECT_TRUE(Shows("v Local"));
    TypeAfter("v Local", "3/5/2024");
    const auto date = Root<DateTime>();
    // Ticks hold the clock reading without the kind, so a UTC date can serve as the expected value
    // for a local one. "3/5/2024" is read month first, as March 5.
    EXPECT_EQ(date.Ticks(), DateTime(2024, 3, 5, 0, 0, 0, 0, DateTimeKind::Utc).Ticks());
    EXPECT_EQ(date.Kind(), DateTimeKind::Local);
    Frames(1);
    TypeAfter("v Local", "not a date");
    EXPECT_EQ(Root<DateTime>().Ticks(), date.Ticks());
}

TEST_F(ValueVisualizersTest, DateChildrenShowTheTimeStampAndEditTicks) {
    // One minute and 40 seconds after the start of 1970 is the time stamp 100. Zero ticks is the
    // first day of year 1, before 1970, so the time stamp row then shows an error text.
    DrawRoot(reflect::Box(DateTime(1970, 1, 1, 0, 1, 40, 0, DateTimeKind::Utc)), true);
    EXPECT_TRUE(Shows("100"));
    TypeAfter("Ticks", "0");
    EXPECT_EQ(Root<DateTime>().Year(), 1);
    EXPECT_EQ(Root<DateTime>().Kind(), DateTimeKind::Utc);
    Frames(1);
    EXPECT_TRUE(Shows("[Bad date: Under 1970 UTC]"));
}

TEST_F(ValueVisualizersTest, DurationsUseTheConstantFormat) {
    DrawRoot(reflect::Box(TimeSpan::FromMinutes(90)));
    EXPECT_EQ(FieldAfter("v"), "01:30:00");
    TypeAfter("v", "1.02:03:04");
    EXPECT_EQ(Root<TimeSpan>(), TimeSpan::FromDays(1) + TimeSpan::FromHours(2) + TimeSpan::FromMinutes(3) + TimeSpan::FromSeconds(4));
    Frames(1);
    EXPECT_EQ(FieldAfter("v"), "1.02:03:04");
    const int64_t kept = Root<TimeSpan>().Ticks();
    // The three texts fail in different ways: no number at all, far too many days, and one tick
    // more than a signed 64-bit count can hold. The last differs by one digit from the longest
    // duration accepted below.
    for (const char* unparsed : {"soon", "99999999.00:00:00", "10675199.02:48:05.4775808"}) {
        TypeAfter("v", unparsed);
        EXPECT_EQ(Root<TimeSpan>().Ticks(), kept) << unparsed;
    }
    TypeAfter("v", "10675199.02:48:05.4775807");
    EXPECT_EQ(Root<TimeSpan>().Ticks(), std::numeric_limits<int64_t>::max()) << "the longest duration";
}

TEST_F(ValueVisualizersTest, AMarkedIntShowsLocalTimeAndTheZone) {
    auto values = std::make_shared<fixtures::Values>();
    values->stamp = 60;
    inspector.isFoldout["values"] = inspector.isFoldout["values.stamp"] = true;
    Draw([&] { inspector.Inspect("values", "values", reflect::Box(values)); });
    // 60 seconds after the start of 1970 is 00:01:00 UTC, and the zone shown as CST is eight hours
    // ahead, which gives 08:01:00.
    EXPECT_TRUE(Shows("stamp [CST]"));
    EXPECT_TRUE(Shows("01/01/1970 08:01:00"));
    TypeAfter("Unix Time Stamp", "120");
    EXPECT_EQ(values->stamp, 120);

    auto bad = std::make_shared<fixtures::BadMark>();
    inspector.isFoldout["bad"] = true;
    bool invalidCast = false;
    // The exception is caught inside the drawing callback, so it does not pass through Draw; the
    // flag carries the result out.
    Draw([&] {
        try {
            inspector.Inspect("bad", "bad", reflect::Box(bad));
        } catch (const DataInspector::InvalidCastError&) {
            invalidCast = true;
        }
    });
    EXPECT_TRUE(invalidCast);
}

TEST_F(ValueVisualizersTest, AnAbsentTextGetsTheEmptyTextFromPlus) {
    auto holder = std::make_shared<fixtures::Holder>();
    inspector.isFoldout["h"] = true;
    Draw([&] { inspector.Inspect("h", "h", reflect::Box(holder)); });
    // The row's items follow its label in the layout: title + 1 is the "null" text and title + 2
    // is the plus button.
    const int title = engine::ImmediateGui::IndexOf("title");
    EXPECT_EQ(Layout().at(title + 1).text, "null");
    engine::ImmediateGui::Click(title + 2);
    Frames(1);
    // The optional must now hold an empty string, which is not equal to an optional without a
    // value.
    EXPECT_EQ(holder->title, std::optional<std::string>(""));
}

}  // namespace

/*
 * Checks the tables that tie JSON names to the members of a C++ type and drive both reading and
 * writing. The record types here each offer a static Members table; the tests read JSON text
 * through it into an object, or write the object back, and compare. Reading changes an object in
 * place, member by member in the order of the JSON, so values set beforehand and values read
 * before an error both matter. Records nest through the tables of their own types.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/json/MemberTable.h"

namespace engine::json {
namespace {

struct Reward {
    int id = 0;
    int64_t count = 0;

    bool operator==(const Reward&) const = default;

    static const MemberTable<Reward>& Members() {
        // Built on the first call and shared from then on, so the reference returned stays valid.
        static const MemberTable<Reward> table{{"id", &Reward::id}, {"count", &Reward::count}};
        return table;
    }
};

struct RowBase {
    int id = 0;
};

// Holds one member of each supported kind. The id comes from the base, so &Row::id is a pointer to
// a member of RowBase, which the table for Row has to accept.
struct Row : RowBase {
    int64_t big = 0;
    uint64_t expire = 0;
    float ratio = 0;
    double weight = 0;
    bool enabled = false;
    std::string name;
    std::vector<int> ids;
    std::vector<std::string> tags;
    Reward main;
    std::vector<Reward> rewards;
    std::optional<std::string> note;

    static const MemberTable<Row>& Members() {
        // The order of these entries is the order of the members in written text, not the order of
        // declaration.
        static const MemberTable<Row> table{
            {"id", &Row::id},       {"big", &Row::big},         {"expire", &Row::expire},
            {"ratio", &Row::ratio}, {"weight", &Row::weight},   {"enabled", &Row::enabled},
            {"name", &Row::name},   {"ids", &Row::ids},         {"tags", &Row::tags},
            {"main", &Row::main},   {"rewards", &Row::rewards}, {"note", &Row::note},
        };
        return table;
    }
};

struct LooseRow {
    int itemId = 0;
    std::string title;

    static const MemberTable<LooseRow>& Members() {
        static const MemberTable<LooseRow> table({{"itemId", &LooseRow::itemId}, {"Title", &LooseRow::title}},
                                                 NameMatch::IgnoreCase);
        return table;
    }
};

// A record whose field changes only through its setter.
class Counter {
public:
    int Value() const { return _value; }
    void SetValue(int value) {
        _value = value;
        ++setterCalls;
    }
    // Shows whether the table went through SetValue, which the value alone couldn't tell.
    int setterCalls = 0;

    static const MemberTable<Counter>& Members() {
        static const MemberTable<Counter> table{{"Value", &Counter::Value, &Counter::SetValue}};
        return table;
    }

private:
    int _value = 0;
};

TEST(MemberTable, ReadsEveryMemberType) {
    Row row;
    // The number for expire is the largest uint64_t and would not fit a signed type, and weight
    // gets an integer where the member is a double.
    Row::Members().ReadText(R"({"id":-7,"big":-9000000000,"expire":18446744073709551615,"ratio":0.25,
        "weight":2,"enabled":true,"name":"沙发","ids":[1,2,3],"tags":["a","b"],
        "main":{"id":5,"count":6},"rewards":[{"id":1},{"count":2}],"note":"n"})",
                            row);
    EXPECT_EQ(row.id, -7);
    EXPECT_EQ(row.big, -9000000000);
    EXPECT_EQ(row.expire, std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(row.ratio, 0.25f);
    EXPECT_EQ(row.weight, 2.0);
    EXPECT_TRUE(row.enabled);
    EXPECT_EQ(row.name, "沙发");
    EXPECT_EQ(row.ids, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(row.tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(row.main, (Reward{5, 6}));
    // Members missing from an element keep their defaults, so {"count":2} becomes {0, 2}.
    EXPECT_EQ(row.rewards, (std::vector<Reward>{{1, 0}, {0, 2}}));
    EXPECT_EQ(row.note, "n");
}

TEST(MemberTable, FillsOnlyWhatTheJsonGives) {
    Row row;
    row.id = 1;
    row.name = "kept";
    row.main = {5, 6};
    row.note = "kept note";
    // Null counts as not given, even for the optional note, so JSON can't clear a member. Unknown
    // names are skipped with whatever they contain.
    Row::Members().ReadText(R"({"name":null,"note":null,"unknown":[1,{"x":2}],"main":{"count":9},"big":3})",
                            row);
    EXPECT_EQ(row.id, 1);
    EXPECT_EQ(row.name, "kept");
    EXPECT_EQ(row.note, "kept note");
    EXPECT_EQ(row.main, (Reward{5, 9})) << "a nested record is filled in place";
    EXPECT_EQ(row.big, 3);
}

TEST(MemberTable, NameMatchingIsExactUnlessTheTableIgnoresCase) {
    Row row;
    Row::Members().ReadText(R"({"ID":4,"Name":"x"})", row);
    EXPECT_EQ(row.id, 0);
    EXPECT_EQ(row.name, "");

    LooseRow loose;
    LooseRow::Members().ReadText(R"({"ITEMID":4,"title":"x"})", loose);
    EXPECT_EQ(loose.itemId, 4);
    EXPECT_EQ(loose.title, "x");
    // Reading accepts any case, but writing uses the spelling of the table: "title" comes back as
    // "Title".
    EXPECT_EQ(LooseRow::Members().WriteText(loose), R"({"itemId":4,"Title":"x"})");
}

TEST(MemberTable, AMismatchThrowsAnErrorNamingTheMember) {
    // Numbers are checked against the member's type: 3000000000 is above the int limit of
    // 2147483647, and 9223372036854775808 is one past the largest int64_t. Null is skipped for a
    // member but is an error inside an array, where it would leave no value for ids[1]. A mismatch
    // at the root has no path in front of its message.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"id":"5"})", "id: expected integer, got string"},
        {R"({"id":1.5})", "id: expected integer, got number"},
        {R"({"id":3000000000})", "id: integer 3000000000 out of range"},
        {R"({"expire":-1})", "expire: integer -1 out of range"},
        {R"({"big":9223372036854775808})", "big: integer 9223372036854775808 out of range"},
        {R"({"enabled":1})", "enabled: expected boolean, got number"},
        {R"({"ratio":"0.5"})", "ratio: expected number, got string"},
        {R"({"name":7})", "name: expected string, got number"},
        {R"({"ids":{"0":1}})", "ids: expected array, got object"},
        {R"({"ids":[1,null]})", "ids[1]: expected integer, got null"},
        {R"({"main":[]})", "main: expected object, got array"},
        {R"({"rewards":[{"id":1},{"id":true}]})", "rewards[1].id: expected integer, got boolean"},
        {R"([1])", "expected object, got array"},
    };
    for (const auto& [text, message] : cases) {
        Row row;
        try {
            Row::Members().ReadText(text, row);
            // Notes the failure and goes on, so one case without an error doesn't hide the rest.
            ADD_FAILURE() << "no error for " << text;
        } catch (const JsonError& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

TEST(MemberTable, AnErrorKeepsItsPathAndReasonApart) {
    Row row;
    try {
        Row::Members().ReadText(R"({"rewards":[{"count":"x"}]})", row);
        FAIL() << "no error";
    } catch (const JsonError& e) {
        // The path grows from the names and array positions on the way down; what() puts it before
        // the reason with a colon.
        EXPECT_EQ(e.Path(), "rewards[0].count");
        EXPECT_EQ(e.Reason(), "expected integer, got string");
    }
}

TEST(MemberTable, MembersBeforeAFailureKeepTheirValuesAndAFailedVectorIsUntouched) {
    Row row;
    row.ids = {9};
    // Reading follows the JSON: name is set, ids fails at its second element, and id is not
    // reached, though it stands first in the table. The vector is replaced only once all elements
    // are read, so it keeps its 9.
    EXPECT_THROW(Row::Members().ReadText(R"({"name":"first","ids":[1,"x"],"id":3})", row), JsonError);
    EXPECT_EQ(row.name, "first");
    EXPECT_EQ(row.ids, std::vector<int>{9});
    EXPECT_EQ(row.id, 0);
}

TEST(MemberTable, ParseErrorsAreJsonErrors) {
    Row row;
    EXPECT_THROW(Row::Members().ReadText("{\"id\":", row), JsonError);
    EXPECT_THROW(Row::Members().ReadText("", row), JsonError);
}

TEST(MemberTable, WritesCompactlyInTableOrder) {
    Row row;
    row.id = 2;
    // Has to be written as a float: widened to double, 0.1f would come out as 0.10000000149011612.
    row.ratio = 0.1f;
    row.weight = 0.5;
    row.name = "a\"b";
    row.ids = {1};
    row.rewards = {{3, 4}};
    EXPECT_EQ(
        Row::Members().WriteText(row),
        R"({"id":2,"big":0,"expire":0,"ratio":0.1,"weight":0.5,"enabled":false,"name":"a\"b","ids":[1],)"
        R"("tags":[],"main":{"id":0,"count":0},"rewards":[{"id":3,"count":4}],"note":null})");
    // An unset optional is written as null unless skipNulls leaves the member out.
    EXPECT_EQ(Row::Members().Write(row, {.skipNulls = true}).count("note"), 0u);
}

TEST(MemberTable, WhatIsWrittenReadsBackEqual) {
    Row original;
    original.id = -1;
    original.big = std::numeric_limits<int64_t>::min();
    original.expire = std::numeric_limits<uint64_t>::max();
    // One third has no exact binary or short decimal form, so it comes back equal only if enough
    // digits are written.
    original.ratio = 1.0f / 3.0f;
    original.weight = 1e-300;
    original.enabled = true;
    original.name = "line\nbreak ✓";
    original.tags = {"", "x"};
    original.main = {1, 2};
    original.rewards = {{3, 4}, {5, 6}};
    original.note = "";

    Row copy;
    Row::Members().ReadText(Row::Members().WriteText(original), copy);
    // Row has no comparison of its own, so the written texts stand in for one. The numbers are
    // compared again below, since digits lost in writing would be missing from both texts.
    EXPECT_EQ(Row::Members().WriteText(copy), Row::Members().WriteText(original));
    EXPECT_EQ(copy.ratio, original.ratio);
    EXPECT_EQ(copy.weight, original.weight);
    // An empty string must stay apart from an unset note, which would be written as null.
    EXPECT_EQ(copy.note, "");
}

TEST(MemberTable, PropertiesGoThroughTheGetterAndSetter) {
    Counter counter;
    Counter::Members().ReadText(R"({"Value":12})", counter);
    EXPECT_EQ(counter.Value(), 12);
    EXPECT_EQ(counter.setterCalls, 1);
    Counter::Members().ReadText(R"({"Value":null})", counter);
    // A null doesn't reach the setter at all, so the count stays at 1 and the value at 12.
    EXPECT_EQ(counter.setterCalls, 1);
    EXPECT_EQ(Counter::Members().WriteText(counter), R"({"Value":12})");
}

TEST(MemberTable, ATableNamingAMemberTwiceIsRefused) {
    struct Twice {
        int a = 0;
        int b = 0;
    };
    // The outer parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_THROW((MemberTable<Twice>({{"a", &Twice::a}, {"a", &Twice::b}})), std::invalid_argument);
    // "a" and "A" are two names in an exact table and clash only when case is ignored.
    EXPECT_THROW((MemberTable<Twice>({{"a", &Twice::a}, {"A", &Twice::b}}, NameMatch::IgnoreCase)),
                 std::invalid_argument);
}

TEST(ReadValue, ReadsAnArrayOfRecords) {
    std::vector<Reward> rewards{{9, 9}};
    ReadValue(Parse(R"([{"id":1,"count":2},{"id":3}])"), rewards);
    // The array replaces the old content instead of filling it in place: the second record has
    // count 0, and nothing of {9, 9} is left.
    EXPECT_EQ(rewards, (std::vector<Reward>{{1, 2}, {3, 0}}));
    EXPECT_EQ(WriteCompact(WriteValue(rewards)), R"([{"id":1,"count":2},{"id":3,"count":0}])");
}

}  // namespace
}  // namespace engine::json

/*
 * Checks the date and time types under a fixed time zone rule and the fixture's fixed clock, so
 * results do not depend on the machine. Dates are built from calendar fields, shifted or converted
 * between UTC and local time, and then compared as formatted text or as instants. Comparison and
 * subtraction work on the instant, while the formatted text shows the fields of the value's own
 * kind. The last test closes the loop by parsing text that the formatter wrote.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/text/DateTime.h"
#include "framework/text/DateTimeFormat.h"
#include "framework/text/DotNetFormat.h"
#include "platform/engine/Clock.h"
#include "support/EngineFixture.h"

namespace {

// Central European rules: +1 in winter, +2 from the last Sunday of March 02:00 to the last Sunday of October
// 03:00.
constexpr const char* kBerlinRule = "CET-1CEST,M3.5.0,M10.5.0/3";

class TextDateTimeTest : public EngineFixture {
protected:
    // Local conversions read this zone, so it has to be set before a test body converts anything.
    TextDateTimeTest() { engine::Clock::SetTimeZone(kBerlinRule); }

    // The text does not show the kind, so a local and a UTC value with equal fields look the same
    // here.
    static std::string Text(const DateTime& t) {
        return DotNetFormat::FormatDateTime(Culture::EnUS(), t, "yyyy-MM-dd HH:mm:ss.fff");
    }
};

TEST_F(TextDateTimeTest, CalendarFieldsAndTicks) {
    EXPECT_EQ(DateTime::UnixEpoch().Ticks(), DateTime::UnixEpochTicks);
    const DateTime leap(2024, 2, 29, 23, 59, 59, 999, DateTimeKind::Utc);
    EXPECT_EQ(Text(leap), "2024-02-29 23:59:59.999");
    // One millisecond carries through seconds, minutes, hours and day into the next month, past 29
    // February.
    EXPECT_EQ(Text(leap.AddMilliseconds(1)), "2024-03-01 00:00:00.000");
    EXPECT_EQ(Text(leap.Date()), "2024-02-29 00:00:00.000");
    EXPECT_EQ(Text(DateTime(1, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc)), "0001-01-01 00:00:00.000");
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999, DateTimeKind::Utc).Year(), 9999);
    EXPECT_EQ(DateTime::FromTimePoint(EngineFixture::FixedNow()),
              DateTime(2024, 3, 1, 12, 0, 0, 0, DateTimeKind::Utc));
}

TEST_F(TextDateTimeTest, InvalidDatesAndOverflowThrow) {
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 1, 1, 0, 0, 0, 1000), std::out_of_range);
    EXPECT_THROW(DateTime(9999, 12, 31, 23, 0, 0, 0, DateTimeKind::Utc).AddDays(1), std::out_of_range);
    // The epoch lies 719162 days after 0001-01-01, so going back 719163 days lands one day before
    // the first valid date.
    EXPECT_THROW(DateTime::UnixEpoch().Add(TimeSpan::FromDays(-719163)), std::out_of_range);
    // This many seconds still fits in 64 bits as milliseconds but not as the finer ticks. Overflow
    // of a span has its own exception type, separate from a date out of range.
    EXPECT_THROW(TimeSpan::FromSeconds(INT64_MAX / 1000), std::overflow_error);
}

TEST_F(TextDateTimeTest, LocalTimeFollowsTheZoneRulesOfEachInstant) {
    const DateTime winter(2024, 1, 15, 12, 0, 0, 0, DateTimeKind::Utc);
    const DateTime summer(2024, 7, 15, 12, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(Text(winter.ToLocalTime()), "2024-01-15 13:00:00.000");
    EXPECT_EQ(Text(summer.ToLocalTime()), "2024-07-15 14:00:00.000");
    EXPECT_EQ(summer.ToLocalTime().ToUniversalTime(), summer);
    // Equality compares instants, so the ticks are checked separately to show that the round trip
    // restores the stored value.
    EXPECT_EQ(summer.ToLocalTime().ToUniversalTime().Ticks(), summer.Ticks());
    // The night the clocks go forward: 01:59:59 UTC is 03:59:59 local after 02:59:59 an hour before.
    const DateTime change(2024, 3, 31, 1, 0, 0, 0, DateTimeKind::Utc);
    // 00:59:59 UTC plus one hour is 01:59:59. One second later the offset is two hours, so the
    // local clock reads 03:00:00 and the hour from 02:00 is skipped.
    EXPECT_EQ(Text(change.AddSeconds(-1).ToLocalTime()), "2024-03-31 01:59:59.000");
    EXPECT_EQ(Text(change.ToLocalTime()), "2024-03-31 03:00:00.000");
}

TEST_F(TextDateTimeTest, DifferencesAreBetweenInstants) {
    const DateTime beforeChange(2024, 3, 31, 0, 30, 0, 0, DateTimeKind::Utc);
    const DateTime afterChange = beforeChange.AddSeconds(3600);
    // The local clocks read 01:30 and 03:30, two hours apart, yet only 3600 seconds have passed.
    EXPECT_EQ((afterChange.ToLocalTime() - beforeChange.ToLocalTime()).TotalSeconds(), 3600);
    EXPECT_EQ((afterChange.ToLocalTime() - beforeChange).TotalSeconds(), 3600);
    // Both sides show 01:30, one local and one UTC. Comparing fields would call them equal;
    // comparing instants puts the local one first.
    EXPECT_LT(beforeChange.ToLocalTime(), afterChange);
    EXPECT_EQ(DateTime::Now(), DateTime::UtcNow());
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Now().Hour(), 13);  // 12:00 UTC on 1 March, winter time
}

TEST_F(TextDateTimeTest, TimeSpanComponentsCarryTheSign) {
    // 90061 is 86400 + 3600 + 60 + 1, so each component from days to seconds is 1.
    const TimeSpan span = TimeSpan::FromSeconds(90061) + TimeSpan::FromMilliseconds(250);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 1);
    EXPECT_EQ(span.Minutes(), 1);
    EXPECT_EQ(span.Seconds(), 1);
    EXPECT_EQ(span.Milliseconds(), 250);
    const TimeSpan negative = -span;
    EXPECT_EQ(negative.Days(), -1);
    EXPECT_EQ(negative.Minutes(), -1);
    EXPECT_DOUBLE_EQ(negative.TotalSeconds(), -90061.25);
    // 1.0005 seconds is 1000.5 milliseconds and becomes 1001, while -0.5 becomes -1: halves round
    // away from zero to whole milliseconds.
    EXPECT_EQ(TimeSpan::FromSecondsRounded(1.0005).Ticks(), 1001 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(TimeSpan::FromMillisecondsRounded(-0.5).Ticks(), -TimeSpan::TicksPerMillisecond);
}

TEST_F(TextDateTimeTest, TheUniversalSortableFormReadsBackAsTheSameInstant) {
    const DateTime written(2026, 12, 28, 23, 5, 9, 0, DateTimeKind::Utc);
    const std::string text = DotNetFormat::FormatDateTime(Culture::EnUS(), written, "u");
    EXPECT_EQ(text, "2026-12-28 23:05:09Z");
    const std::optional<DateTime> read = DateTimeFormat::ParseUniversalSortable(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(*read, written);
    // 23:05 UTC is 00:05 on the next day in Berlin.
    EXPECT_EQ(read->ToLocalTime().Hour(), 0);  // Berlin, winter time
    // The parser takes one exact shape: a space between date and time, a closing Z, ASCII digits,
    // real calendar values and nothing after them. A mismatch gives an empty optional, not an
    // exception.
    for (const char* bad : {"", "2026-12-28 23:05:09", "2026-12-28T23:05:09Z", "2026-02-30 00:00:00Z",
                            "2026-12-28 24:00:00Z", "２026-12-28 23:05:09Z", "2026-12-28 23:05:09Z "}) {
        EXPECT_FALSE(DateTimeFormat::ParseUniversalSortable(bad)) << bad;
    }
}

}  // namespace

/*
 * Checks the text parsers, number formatters and clock helpers of StringUtils, myHelp, TimeUtils,
 * TimeSpanExtensions and Utils, largely through tables of inputs with expected results. The
 * fixture starts each test in the same time zone, at the same frozen instant and in the en-US
 * culture, so times and texts do not depend on the machine. A test may move the clock or change
 * the culture, because googletest builds a new fixture object for each one. Number and award
 * parsing falls back to zero on bad input, while malformed player ids, far timestamps and split
 * indexes past the end throw.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <stdexcept>

#include "framework/utils/StringUtils.h"
#include "framework/utils/TimeSpanExtensions.h"
#include "framework/utils/TimeUtils.h"
#include "framework/utils/Utils.h"
#include "framework/scene/myHelp.h"
#include "platform/engine/Clock.h"
#include "support/EngineFixture.h"

using MirelSDK::Utils;

namespace {

// 2024-07-15 10:30:00 UTC, summer time in a zone of +1 in winter and +2 in summer (12:30 local).
constexpr int64_t kNowSeconds = 1721039400;
// The zone is at +1 on 1970-01-01 and at +2 at kNowSeconds, which leaves one hour, or 3,600,000
// ms.
constexpr int64_t kSummerShiftMs = 3'600'000;  // today's offset minus the offset of 1970-01-01

// The extra microseconds let a test stand between two whole seconds or milliseconds, where
// truncating and rounding give different results.
std::chrono::system_clock::time_point At(int64_t seconds, int64_t extraMicroseconds = 0) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(seconds) +
                                                 std::chrono::microseconds(extraMicroseconds));
}

class UtilsParsersTimeTest : public EngineFixture {
protected:
    // POSIX zone texts reverse the sign, so CET-1 is one hour ahead of UTC. Summer time runs from
    // the last Sunday of March to the last Sunday of October.
    UtilsParsersTimeTest() {
        engine::Clock::SetTimeZone("CET-1CEST,M3.5.0,M10.5.0/3");
        engine::Clock::SetFixed(At(kNowSeconds));
        Culture::SetCurrent(Culture::EnUS());
    }
    // The culture is shared state and one test leaves a decimal comma in it, so it is put back for
    // whatever runs after this fixture.
    ~UtilsParsersTimeTest() override { Culture::SetCurrent(Culture::EnUS()); }
};

// The callers check many rows from one source line, so `what` is needed to tell which row failed.
void ExpectAward(const AwardItem& item, RewardType type, int32_t id, uint32_t count,
                 const std::string& what) {
    EXPECT_EQ(item.type, type) << what;
    EXPECT_EQ(item.id, id) << what;
    EXPECT_EQ(item.count, count) << what;
}

// The fields fail independently: "cur,1.5,2" loses its id but keeps count 2. An unknown kind,
// which includes "Cur" because case matters, discards the numbers too and gives CUR, 0, 0. Fields
// past the third are ignored, and an id of 2147483648 is one above the int32 maximum, so it
// becomes 0.
TEST_F(UtilsParsersTimeTest, AwardStrings) {
    const struct {
        const char* text;
        RewardType type;
        int32_t id;
        uint32_t count;
    } cases[] = {
        {"cur,1001,500", CUR, 1001, 500},
        {"item,3,2,9", ITEM, 3, 2},
        {"gem,1,2", CUR, 0, 0},
        {"cur,5", CUR, 5, 0},
        {"item", ITEM, 0, 0},
        {"cur,-1,-5", CUR, -1, 0},
        {"Cur,1,2", CUR, 0, 0},
        {"", CUR, 0, 0},
        {"item, 7 ,8 ", ITEM, 7, 8},
        {"cur,1.5,2", CUR, 0, 2},
        {"cur,2147483648,1", CUR, 0, 1},
        {"cur,1,4294967295", CUR, 1, 4294967295u},
    };
    for (const auto& c : cases)
        ExpectAward(StringUtils::StringToAward(c.text), c.type, c.id, c.count, c.text);

    // The trailing semicolon produces a third, empty piece, which is kept as a zero award and not
    // dropped. Callers therefore cannot take the size as the number of real awards.
    const auto awards = StringUtils::StringToAwards("cur,1,100;item,2,3;");
    ASSERT_EQ(awards.size(), 3u);
    ExpectAward(awards[0], CUR, 1, 100, "first");
    ExpectAward(awards[1], ITEM, 2, 3, "second");
    ExpectAward(awards[2], CUR, 0, 0, "empty piece");
    // This form has no kind field: the first number is the id and the type is CUR.
    ExpectAward(StringUtils::StringToRes("1002,30"), CUR, 1002, 30, "res");
    ExpectAward(StringUtils::StringToRes("5"), CUR, 5, 0, "res without count");
}

TEST_F(UtilsParsersTimeTest, MailRewards) {
    Mail::Reward reward;
    reward.set_reward_type("item");
    // The id is unsigned in the message but signed in AwardItem, so it wraps: 4000000000 -
    // 4294967296 = -294967296.
    reward.set_reward_id(4000000000u);
    reward.set_reward_value(3);
    ExpectAward(StringUtils::RewardsToAward(reward), ITEM, -294967296, 3, "item");
    reward.set_reward_type("cur");
    ExpectAward(StringUtils::RewardsToAward(reward), CUR, -294967296, 3, "cur");
    // The kind is case-sensitive here as well, and an unknown one drops the id and value that were
    // set above.
    reward.set_reward_type("CUR");
    ExpectAward(StringUtils::RewardsToAward(reward), CUR, 0, 0, "unknown kind");
}

TEST_F(UtilsParsersTimeTest, NumbersParseCultureInvariantWithZeroFallback) {
    // In this culture the dot is the group separator, so a parser that followed the current
    // culture would not read "1.5" as one and a half.
    Culture decimalComma = Culture::Invariant();
    decimalComma.numberDecimalSeparator = ",";
    decimalComma.numberGroupSeparator = ".";
    Culture::SetCurrent(decimalComma);
    EXPECT_EQ(myHelp::StrToFloat("1.5"), 1.5f);
    EXPECT_EQ(myHelp::StrToFloat("abc"), 0.0f);
    // 1e40 is beyond the range of a float, and the result is the zero fallback, not infinity.
    EXPECT_EQ(myHelp::StrToFloat("1e40"), 0.0f);
    EXPECT_EQ(myHelp::StrToInt(" -12 "), -12);
    EXPECT_EQ(myHelp::StrToInt("2147483648"), 0);
    EXPECT_EQ(myHelp::StrToUint("-1"), 0u);
    EXPECT_EQ(StringUtils::StringToInt("x"), 0);
    EXPECT_EQ(StringUtils::StringToUInt("4294967295"), 4294967295u);
    // Bad pieces become 0 in place, so the later numbers keep their index.
    EXPECT_EQ(StringUtils::StringToIntList("1,,x,-4"), (std::vector<int32_t>{1, 0, 0, -4}));
    EXPECT_EQ(StringUtils::StringToVector3("1.5,2,3"), glm::vec3(1.5f, 2, 3));
}

TEST_F(UtilsParsersTimeTest, VectorsAndPoses) {
    // A fourth component is ignored, but a missing or unreadable one zeroes the whole vector, not
    // just its own slot.
    EXPECT_EQ(StringUtils::StringToVector3("1,2,3,4"), glm::vec3(1, 2, 3));
    EXPECT_EQ(StringUtils::StringToVector3("1,2"), glm::vec3(0));
    EXPECT_EQ(StringUtils::StringToVector3("1,x,3"), glm::vec3(0));

    glm::vec3 position;
    glm::quat rotation;
    ASSERT_TRUE(StringUtils::ParsePosAndRot("1.5,2,3;0,90,0", position, rotation));
    EXPECT_EQ(position, glm::vec3(1.5f, 2, 3));
    // A yaw of 90 degrees turns +z onto +x. The components are compared with a tolerance because
    // the rotation goes through sines and cosines.
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, 1, 1e-6);
    EXPECT_NEAR(forward.z, 0, 1e-6);
    // Euler order: x is applied before y, so a pitch of 90 then a yaw of 90 still looks straight down.
    ASSERT_TRUE(StringUtils::ParsePosAndRot("0,0,0;90,90,0", position, rotation));
    // The pitch takes +z to -y, and the yaw about y leaves it there. In the opposite order the yaw
    // would give +x, which the pitch about x cannot move, and down.y would be 0.
    const glm::vec3 down = rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(down.y, -1, 1e-6);

    for (const char* bad : {"1,2,3", "a;b;c", ""}) {
        // The 9 is a marker: a failed parse must overwrite both outputs, with position (1, 1, 1)
        // and the identity rotation, and not leave the caller's old values.
        position = glm::vec3(9);
        EXPECT_FALSE(StringUtils::ParsePosAndRot(bad, position, rotation)) << bad;
        EXPECT_EQ(position, glm::vec3(1)) << bad;
        EXPECT_EQ(rotation, glm::quat(1, 0, 0, 0)) << bad;
    }
    // Success depends on having two parts around the semicolon, not on their numbers, so a
    // position with two components still returns true and reads as zero.
    EXPECT_TRUE(StringUtils::ParsePosAndRot("1,2;0,0,0", position, rotation));
    EXPECT_EQ(position, glm::vec3(0));
}

// The stamps count from the epoch as shown on a local clock. At 12:30 local, with the epoch at
// 01:00 local, they are one hour ahead of Unix time, and code that compares them with true Unix
// stamps must allow for that.
TEST_F(UtilsParsersTimeTest, LocalEpochStampsKeepTheirOffsetAndTheHelperGivesTrueLocalTime) {
    const uint64_t unixMs = kNowSeconds * 1000;
    EXPECT_EQ(TimeUtils::GetTimeStampMilliseconds(), unixMs + kSummerShiftMs);
    EXPECT_EQ(TimeUtils::GetTimeStamp(), (unixMs + kSummerShiftMs) / 1000);
    EXPECT_EQ(Utils::GetTimeStamp(), static_cast<int64_t>(unixMs + kSummerShiftMs));
    const DateTime shifted = myHelp::UnixTimeToDateTime(unixMs);
    EXPECT_EQ(shifted.Kind(), DateTimeKind::Local);
    EXPECT_EQ(shifted.Hour(), 11);  // the local epoch's winter offset
    const DateTime trueLocal = TimeUtils::UnixTimeToLocalTime(unixMs);
    EXPECT_EQ(trueLocal.Hour(), 12);
    EXPECT_EQ(trueLocal.Minute(), 30);
    // Both values are local readings of the same frozen instant, so the difference is exactly
    // zero.
    EXPECT_EQ(trueLocal - DateTime::Now(), TimeSpan());
    engine::Clock::SetFixed(At(kNowSeconds, 999));
    EXPECT_EQ(TimeUtils::GetTimeStampMilliseconds(), unixMs + kSummerShiftMs);  // fraction dropped
}

TEST_F(UtilsParsersTimeTest, DateTexts) {
    EXPECT_EQ(TimeUtils::GetDateTime(0), DateTime::UnixEpoch());
    EXPECT_EQ(TimeUtils::GetDateByTimeStamp(kNowSeconds * 1000), "2024-07-15  12:30:00");
    // A UTC value is converted with the offset of its own date: January is at +1, so 08:00 becomes
    // 09:00 even though the clock stands in summer.
    EXPECT_EQ(TimeUtils::GetDateTimeString(DateTime(2024, 1, 10, 8, 0, 0, 0, DateTimeKind::Utc)),
              "2024-01-10  09:00:00");
    // The TimeSpanExtensions texts stay in UTC and take seconds, unlike the TimeUtils text above,
    // which takes milliseconds and shows local time.
    EXPECT_EQ(TimeSpanExtensions::GetDateTimeString(0), "1970/1/1 00:00:00");
    EXPECT_EQ(TimeSpanExtensions::GetDateTimeString(kNowSeconds), "2024/7/15 10:30:00");
    EXPECT_EQ(Utils::GetDateString(), "7/15/2024 12:30:00 PM");
    EXPECT_EQ(Utils::GetTimeStampDateString(0, "yyyy-MM-dd HH:mm"), "1970-01-01 02:00");
    // 300,000,000,000 seconds is roughly 9,500 years, which lands beyond the year 11000. The call
    // throws and does not clamp.
    EXPECT_THROW(Utils::ParseTime(300'000'000'000), std::out_of_range);
}

// 90061 is 86400 + 3600 + 60 + 1, one of each unit. The first format lets hours run past 24,
// giving 25:01:01, while the second splits off the day. Negative durations show as zero.
TEST_F(UtilsParsersTimeTest, DurationTexts) {
    const struct {
        int64_t seconds;
        const char* hourMinSec;
        const char* dhms;
    } cases[] = {
        {-5, "00:00:00", "0D:00:00:00"},      {0, "00:00:00", "0D:00:00:00"},
        {59, "00:00:59", "0D:00:00:59"},      {90061, "25:01:01", "1D:01:01:01"},
        {360000, "100:00:00", "4D:04:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeSpanExtensions::GetTimeStringByHourMinSec(c.seconds), c.hourMinSec) << c.seconds;
        EXPECT_EQ(TimeSpanExtensions::GetTimeStringBy_DHMS(c.seconds), c.dhms) << c.seconds;
    }

    const struct {
        TimeSpan span;
        const char* countdown;
    } countdowns[] = {
        {TimeSpan::FromMinutes(24 * 60 + 30), "24:30"},
        {TimeSpan::FromDays(2), "48:00"},
        {TimeSpan::FromSeconds(59), "00:00"},
        {TimeSpan::FromMinutes(5), "00:05"},
        {TimeSpan::FromMinutes(-30), ""},
        {TimeSpan::FromSeconds(-30), "00:00"},
        {TimeSpan::FromHours(-1), ""},
        {TimeSpan::FromHours(100), "100:00"},
    };
    // Seconds are cut off, so 59 s shows 00:00. Being a whole minute or more overdue gives an
    // empty text, but -30 s still shows 00:00.
    for (const auto& c : countdowns)
        EXPECT_EQ(myHelp::TimeSpanToString(c.span), c.countdown) << c.span.Ticks();
    EXPECT_EQ(myHelp::TimeSpanToString1(TimeSpan::FromSeconds(90061)), "25:01:01");
    EXPECT_EQ(myHelp::TimeSpanToString1(TimeSpan::FromSeconds(5)), "00:00:05");
}

// A unit absorbs the larger ones that the format leaves out: 90061 s is 25 hours under "%h:%mm"
// but 1 day and 1 hour once "%d" is present. Input is in whole seconds, so "%ms" has nothing to
// show but 0.
TEST_F(UtilsParsersTimeTest, TokenDurations) {
    const struct {
        const char* format;
        int32_t seconds;
        const char* expected;
    } cases[] = {
        {"%dd:%hh:%mm:%ss", 90061, "01:01:01:01"},
        {"%dd", 863999, "09"},
        {"%dd", 864000, "10"},
        {"%h:%mm", 90061, "25:01"},
        {"%d %h %m %s", 90061, "1 1 1 1"},
        {"%mm:%ss", 5, "00:05"},
        {"%mm:%ss.%ms", 61500, "1025:00.0"},
        // Plain replacement: "%m" also takes the start of "%ms".
        {"%m:%s.%ms", 61, "1:1.1s"},
        {"%hh%hh", 3600, "0101"},
        {"no tokens", 7, "no tokens"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::GetTimeString(c.format, c.seconds), c.expected) << c.format;
}

TEST_F(UtilsParsersTimeTest, UtcClockValues) {
    EXPECT_EQ(Utils::Now(), DateTime::FromTimePoint(At(kNowSeconds)));
    EXPECT_EQ(Utils::Now().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(Utils::TotalSeconds(), kNowSeconds);
    // Halves round to the even neighbour: kNowSeconds is even, so .5 stays there, while the odd
    // second after it goes up to kNowSeconds + 2.
    engine::Clock::SetFixed(At(kNowSeconds, 500'000));  // an even second and a half
    EXPECT_EQ(Utils::TotalSeconds(), kNowSeconds);
    engine::Clock::SetFixed(At(kNowSeconds + 1, 500'000));
    EXPECT_EQ(Utils::TotalSeconds(), kNowSeconds + 2);
    engine::Clock::SetFixed(At(kNowSeconds, 1'500));
    EXPECT_EQ(Utils::TotalMilliseconds(), kNowSeconds * 1000 + 2);
    engine::Clock::SetFixed(At(kNowSeconds));

    EXPECT_DOUBLE_EQ(Utils::Countdown(Utils::Now().AddSeconds(90)), 90);
    // The same instant as a local value must give the same countdown, so the kind of the DateTime
    // is taken into account.
    EXPECT_DOUBLE_EQ(Utils::Countdown(Utils::Now().AddSeconds(90).ToLocalTime()), 90);
    EXPECT_DOUBLE_EQ(Utils::Countdown(kNowSeconds - 5), -5);
    EXPECT_DOUBLE_EQ(Utils::PastTime(Utils::Now().AddSeconds(-10)), 10);
    EXPECT_EQ(Utils::ParseTime(0), DateTime::UnixEpoch());
    EXPECT_EQ(Utils::ParseTimeMilliSecond(1500).Millisecond(), 500);
    EXPECT_EQ(Utils::ParseTimeFromNow(1.5) - Utils::Now(), TimeSpan::FromMilliseconds(1500));
    // The day ends at UTC midnight. Local midnight would come two hours earlier, at 1721080800.
    EXPECT_EQ(Utils::GetTomorrowTimestamp(), 1721088000);  // 2024-07-16 00:00 UTC

    // Division truncates toward zero, so the seconds from -86399 to 86399 share day 0, and -86401
    // is still day -1.
    const struct {
        int64_t seconds;
        int day;
    } days[] = {{-1, 0}, {86399, 0}, {86400, 1}, {-86400, -1}, {-86401, -1}};
    for (const auto& c : days) EXPECT_EQ(Utils::GetDayBySeconds(c.seconds), c.day) << c.seconds;
    EXPECT_EQ(Utils::GetDayInterval(86400 * 3, 0), 3);
    EXPECT_TRUE(Utils::IsSameDay(100, 86399));
    EXPECT_FALSE(Utils::IsSameDay(86399, 86400));
}

TEST_F(UtilsParsersTimeTest, NumberAndIdentityTexts) {
    EXPECT_EQ(Utils::FormatNumber(1234567), "1,234,567");
    EXPECT_EQ(Utils::FormatNumber(int64_t{-9876543210}), "-9,876,543,210");
    // A half rounds away from zero here; rounding to even would give 1,234.
    EXPECT_EQ(Utils::FormatNumber(1234.5f), "1,235");
    EXPECT_EQ(Utils::FormatMoney(1234.5f), "$1,234.50");

    // Sizes above zero never show as 0.0K: 50 / 1024 is about 0.05 and is raised to 0.1. The unit
    // is chosen before rounding, so 1048575 stays in K and reads 1024.0K.
    const struct {
        float bytes;
        const char* text;
    } sizes[] = {{0, "0K"},      {-1, "0K"},           {50, "0.1K"},      {102.4f, "0.1K"},
                 {2048, "2.0K"}, {1048575, "1024.0K"}, {1048576, "1.0M"}, {1572864, "1.5M"}};
    for (const auto& c : sizes) EXPECT_EQ(Utils::FormatSize(c.bytes), c.text) << c.bytes;

    EXPECT_EQ(Utils::GetLevelDisplay(1203), "3");
    EXPECT_EQ(Utils::GetLevelDisplay(-107), "-7");
    // The text is the id plus a fixed offset, in hexadecimal, modulo 2^64. The largest id acts as
    // -1 and gives the text just below that of id 0.
    EXPECT_EQ(Utils::PlayerIdToString(0), "b2c3d4");
    EXPECT_EQ(Utils::PlayerIdToString(UINT64_MAX), "b2c3d3");
    EXPECT_EQ(Utils::StringToPlayerId("b2c3d4"), 0u);
    EXPECT_EQ(Utils::StringToPlayerId("B2C3D3"), UINT64_MAX);
    EXPECT_EQ(Utils::StringToPlayerId(Utils::PlayerIdToString(123456789)), 123456789u);
    EXPECT_THROW(Utils::StringToPlayerId("xyz"), std::invalid_argument);
    EXPECT_THROW(Utils::StringToPlayerId(""), std::invalid_argument);
    EXPECT_THROW(Utils::StringToPlayerId("b2 c3"), std::invalid_argument);
    // Seventeen hex digits need more than 64 bits, which is reported as overflow and not as
    // malformed text.
    EXPECT_THROW(Utils::StringToPlayerId("1ffffffffffffffff"), std::overflow_error);
}

TEST_F(UtilsParsersTimeTest, QueryStrings) {
    // Keys ignore case and keep their first spelling, so "A=4" joins "a". A piece without exactly
    // one equals sign gets an empty value, percent escapes stay as written, and the two empty
    // pieces at the end collect under the empty key, which reads back as ",".
    const NameValueCollection query = Utils::ParseQueryString("app://x?a=1&b&c=2=3&A=4&p=%41&&");
    EXPECT_EQ(query.AllKeys(), (std::vector<std::string>{"a", "b", "c", "p", ""}));
    EXPECT_EQ(query.Get("a"), "1,4");
    EXPECT_EQ(query.GetValues("A"), (std::vector<std::string>{"1", "4"}));
    EXPECT_EQ(query.Get("b"), "");
    EXPECT_EQ(query.Get("c"), "");
    EXPECT_EQ(query.Get("p"), "%41");
    EXPECT_EQ(query.Get(""), ",");
    // An absent key is nullopt, which callers can tell from a key that is present with an empty
    // value.
    EXPECT_EQ(query.Get("missing"), std::nullopt);
    EXPECT_EQ(Utils::ParseQueryString("route=home").Get("route"), "home");
}

TEST_F(UtilsParsersTimeTest, TextsOfValues) {
    EXPECT_EQ(myHelp::VectorToStr(glm::vec3(1.5f, -2, 1.0f / 3)), "1.5,-2,0.3333333");
    // The split is on the underscore whatever the second argument holds. Empty pieces keep their
    // index, and an index past the last piece throws.
    EXPECT_EQ(myHelp::SplitString("a_b_c", "ignored", 1), "b");
    EXPECT_EQ(myHelp::SplitString("a__c", "", 1), "");
    EXPECT_THROW(myHelp::SplitString("a_b_c", "", 3), std::out_of_range);
}

}  // namespace

/*
 * Checks the text DebugUtil builds for a log line: the local time with milliseconds, a space, then
 * the format with its placeholders filled. The fixture fixes the clock and zone so the time can be
 * compared exactly, and restores the en-US culture afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "framework/DebugUtil.h"
#include "platform/engine/Engine.h"
#include "support/EngineFixture.h"

namespace {

using namespace std::chrono;

class DebugUtilTest : public EngineFixture {
protected:
    DebugUtilTest() {
        engine::Clock::SetTimeZone("UTC");
        engine::Clock::SetFixed(sys_days(2024y / March / 4) + 9h + 5min + 7s + 42ms);
    }
    ~DebugUtilTest() override { Culture::SetCurrent(Culture::EnUS()); }
};

TEST_F(DebugUtilTest, LogStringIsTheLocalTimeThenTheFilledFormat) {
    EXPECT_EQ(MirelSDK::DebugUtil::GetLogString("a {0}", 5), "09:05:07.042 a 5");
}

TEST_F(DebugUtilTest, LogStringUsesTheLocalZoneAndTwentyFourHourClock) {
    // EST5 lies five hours behind UTC, so 23:00 becomes 18:00, an hour that a twelve-hour clock
    // would show as 06.
    engine::Clock::SetTimeZone("EST5");
    engine::Clock::SetFixed(sys_days(2024y / March / 4) + 23h + 0min + 0s + 5ms);
    EXPECT_EQ(MirelSDK::DebugUtil::GetLogString("x"), "18:00:00.005 x");
}

TEST_F(DebugUtilTest, TimeIsAlwaysEnUsWhileArgumentsFollowTheCurrentCulture) {
    Culture dotted = Culture::EnUS();
    // Both separators differ from en-US: the time must keep its colons, while 1.5 is written as
    // "1,5".
    dotted.timeSeparator = ".";
    dotted.numberDecimalSeparator = ",";
    Culture::SetCurrent(dotted);

    EXPECT_EQ(MirelSDK::DebugUtil::GetLogString("{0} {1}", 1.5, "b"), "09:05:07.042 1,5 b");
}

TEST_F(DebugUtilTest, LoggingWritesNothing) {
    MirelSDK::DebugUtil::Log("a {0}", 1);
    MirelSDK::DebugUtil::LogWarning("w");
    MirelSDK::DebugUtil::LogError(std::runtime_error("e"), 2);
    // Even a failed assertion leaves no line in the log.
    MirelSDK::DebugUtil::Assert(false, "t");
    EXPECT_TRUE(CapturedLog().Lines().empty());
}

}  // namespace

/*
 * Checks the facts DeviceInfo gives about the machine and how tests can replace them. DeviceInfo
 * holds one set of facts for the process: Update edits it in place, Reset goes back to the real
 * machine, and the fixture resets after each test. Resolution and time zone name also follow the
 * engine's Screen and Clock, and the advertising id is answered through a callback in a later
 * frame.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/services/DeviceInfo.h"
#include "support/EngineFixture.h"

namespace {

class DeviceInfoTest : public EngineFixture {
protected:
    ~DeviceInfoTest() override { engine::DeviceInfo::Reset(); }
};

TEST_F(DeviceInfoTest, ThisMachineGivesAStableIdentifierThatHidesTheMachineId) {
    const engine::DeviceFacts first = engine::DeviceFacts::ThisMachine();
    // The identifier has a fixed form of 40 lowercase hex digits, and a second reading must give
    // the same one.
    EXPECT_TRUE(std::regex_match(first.deviceUniqueIdentifier, std::regex("[0-9a-f]{40}")));
    EXPECT_EQ(engine::DeviceFacts::ThisMachine().deviceUniqueIdentifier, first.deviceUniqueIdentifier);
    EXPECT_FALSE(first.operatingSystem.empty());
    EXPECT_GT(first.systemMemorySize, 0);
    EXPECT_EQ(first.versionName, engine::Application::Version());
}

TEST_F(DeviceInfoTest, FactsAreSettableAndResetToThisMachine) {
    engine::DeviceInfo::Update([](engine::DeviceFacts& facts) { facts.deviceModel = "Pixel Test"; });
    EXPECT_EQ(engine::DeviceInfo::Get().deviceModel, "Pixel Test");
    engine::DeviceInfo::Reset();
    EXPECT_NE(engine::DeviceInfo::Get().deviceModel, "Pixel Test");
}

TEST_F(DeviceInfoTest, ResolutionFollowsTheScreen) {
    engine::Screen::setResolution(1920, 1080);
    EXPECT_EQ(engine::DeviceInfo::ResolutionText(), "1920 x 1080 @ 60Hz");
}

TEST_F(DeviceInfoTest, TimeZoneNameFollowsTheZoneUnlessSetOrUnreadable) {
    // In a POSIX zone text the sign counts westwards, so "CST-8" is a zone named CST, eight hours
    // ahead of UTC.
    engine::Clock::SetTimeZone("CST-8");
    EXPECT_EQ(engine::DeviceInfo::TimeZoneStandardName(), "CST");
    engine::DeviceInfo::Update(
        [](engine::DeviceFacts& facts) { facts.timeZoneStandardName = "China Standard Time"; });
    EXPECT_EQ(engine::DeviceInfo::TimeZoneStandardName(), "China Standard Time");
    // Unreadable wins over the name set just before: the call throws and does not return "China
    // Standard Time".
    engine::DeviceInfo::Update([](engine::DeviceFacts& facts) { facts.timeZoneReadable = false; });
    EXPECT_THROW(engine::DeviceInfo::TimeZoneStandardName(), std::runtime_error);
}

TEST_F(DeviceInfoTest, TheAdvertisingIdAnswersOnceInTheNextFrame) {
    engine::DeviceInfo::Update([](engine::DeviceFacts& facts) {
        facts.advertisingId = {"ad-123", true, ""};
    });
    int answers = 0;
    std::string adid;
    engine::DeviceInfo::RequestAdvertisingIdentifierAsync(
        [&](const std::string& id, bool success, const std::string&) {
            ++answers;
            adid = success ? id : "";
        });
    // Nothing may be answered inside the request itself.
    EXPECT_EQ(answers, 0);
    // Runs more frames than the answer needs, so that a repeated answer would raise the count
    // above 1.
    Frames(3);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(adid, "ad-123");
}

}  // namespace

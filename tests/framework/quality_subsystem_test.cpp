/*
 * Checks how QualitySubSystem turns a device's platform, processor frequency and memory into a
 * quality level, and how a level reaches the engine's quality setting, the frame rate and the
 * anti-aliasing of the pool's textures. Start picks a level and applies it, while ApplyLevel takes
 * one directly. These settings are global and outlive the object that made them, so the tests read
 * them from the engine and the fixture's textures.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/QualitySubSystem.h"
#include "framework/RenderTextureFactory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/QualitySettings.h"
#include "platform/services/DeviceInfo.h"
#include "support/EngineFixture.h"

namespace {

using Level = QualitySubSystem::QualityLevel;
using Texture = std::shared_ptr<engine::RenderTexture>;

// A published texture pool holding one texture in use and one given back; the platform and device facts
// are put back after each test.
class QualitySubSystemTest : public EngineFixture {
protected:
    // The current platform is saved before a test can change it, so the destructor can put it
    // back.
    QualitySubSystemTest() : platform_(engine::Application::Platform()) {
        factory.ToGlobal();
        inUse = factory.Create("in use", 64, 64, 24);
        pooled = factory.Create("pooled", 32, 32, 0);
        // Gives the texture back to the pool, while the pointer kept here still lets a test read
        // what is applied to pooled textures.
        factory.Destroy(pooled);
    }
    ~QualitySubSystemTest() override {
        engine::Application::SetPlatform(platform_);
        engine::DeviceInfo::Reset();
        engine::QualitySettings::SetQualityLevel(static_cast<int>(Level::Ultra));
        engine::QualitySettings::setVSyncCount(1);
    }

    static void Device(engine::RuntimePlatform platform, int frequencyMHz, int memoryMB) {
        engine::Application::SetPlatform(platform);
        engine::DeviceInfo::Update([&](engine::DeviceFacts& facts) {
            facts.processorFrequency = frequencyMHz;
            facts.systemMemorySize = memoryMB;
        });
    }

    RenderTextureFactory factory;
    Texture inUse;
    Texture pooled;

private:
    engine::RuntimePlatform platform_;
};

TEST_F(QualitySubSystemTest, StartPicksTheLevelFromTheDeviceAndAppliesItEverywhere) {
    struct Case {
        engine::RuntimePlatform platform;
        int frequency;
        int memory;
        Level level;
        int frameRate;
        int antiAliasing;
    };
    using P = engine::RuntimePlatform;
    // The rows sit on the limits. Android needs 1250 MHz and 1200 MB for MobileHigh, and 1249 or
    // 1199 gives Medium. A frequency or memory of 0 does not count against the device, so 0 and 0
    // give MobileHigh, but 0 MHz with 1199 MB still fails on memory. On IPhonePlayer memory alone
    // decides, and the LinuxPlayer row passes with low values for both.
    const Case cases[] = {
        {P::Android, 1249, 4000, Level::Medium, 40, 0},
        {P::Android, 1250, 1200, Level::MobileHigh, 100, 2},
        {P::Android, 1250, 1199, Level::Medium, 40, 0},
        {P::Android, 0, 0, Level::MobileHigh, 100, 2},
        {P::Android, 0, 1199, Level::Medium, 40, 0},
        {P::IPhonePlayer, 800, 1200, Level::MobileHigh, 100, 2},
        {P::IPhonePlayer, 800, 1199, Level::Medium, 40, 0},
        {P::LinuxPlayer, 800, 100, Level::MobileHigh, 100, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frequency << " MHz, " << c.memory << " MB");
        Device(c.platform, c.frequency, c.memory);
        // Set to a value other than 0, so the check at the end of the round proves that Start
        // turns it off.
        engine::QualitySettings::setVSyncCount(2);

        QualitySubSystem().Start();

        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), static_cast<int>(c.level));
        EXPECT_EQ(engine::Time::targetFrameRate(), c.frameRate);
        EXPECT_EQ(inUse->AntiAliasing(), c.antiAliasing);
        EXPECT_EQ(pooled->AntiAliasing(), c.antiAliasing);
        // A texture made after Start gets the level's value too, so the factory has to remember it
        // and not just change the textures it already has.
        EXPECT_EQ(factory.Create("new", 16, 16, 0)->AntiAliasing(), c.antiAliasing);
        EXPECT_EQ(engine::QualitySettings::vSyncCount(), 0);
    }
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 0);
}

TEST_F(QualitySubSystemTest, EveryLevelHasItsFrameRateAndAntiAliasing) {
    struct Case {
        Level level;
        int frameRate;
        int antiAliasing;
    };
    const Case cases[] = {{Level::VeryLow, 40, 0}, {Level::Low, 40, 0},         {Level::Medium, 40, 0},
                          {Level::High, 40, 1},    {Level::MobileHigh, 100, 2}, {Level::Ultra, 100, 2}};
    // Ties the table to the engine's list: a level added there without a row here stops the test.
    ASSERT_EQ(engine::QualitySettings::Levels().size(), std::size(cases));
    QualitySubSystem quality;
    for (const Case& c : cases) {
        SCOPED_TRACE(QualitySubSystem::LevelName(c.level));
        quality.ApplyLevel(c.level);
        // The level's number serves as an index into the engine's list, so comparing names catches
        // the two getting out of step.
        EXPECT_EQ(engine::QualitySettings::Levels()[engine::QualitySettings::GetQualityLevel()].name,
                  QualitySubSystem::LevelName(c.level));
        EXPECT_EQ(engine::Time::targetFrameRate(), c.frameRate);
        EXPECT_EQ(pooled->AntiAliasing(), c.antiAliasing);
    }
}

// Without a texture pool the frame rate is still set and nothing escapes; a level outside the engine's
// list changes nothing.
TEST_F(QualitySubSystemTest, FailuresAreCaughtAndLeaveWhatWasReached) {
    {
        // Takes the fixture's place as the published pool and is destroyed at the end of the
        // block, which leaves no pool published.
        RenderTextureFactory gone;
        gone.ToGlobal();
    }
    // 1000 MHz is below the 1250 limit, so Start picks Medium, whose frame rate is 40.
    Device(engine::RuntimePlatform::Android, 1000, 4000);
    QualitySubSystem quality;
    EXPECT_NO_THROW(quality.Start());
    EXPECT_EQ(engine::Time::targetFrameRate(), 40);
    EXPECT_EQ(engine::QualitySettings::vSyncCount(), 0);

    // The engine lists six levels, 0 to 5, so 6 is the first number outside. Medium and 40 must
    // remain from Start.
    EXPECT_NO_THROW(quality.ApplyLevel(static_cast<Level>(6)));
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), static_cast<int>(Level::Medium));
    EXPECT_EQ(engine::Time::targetFrameRate(), 40);
}

}  // namespace

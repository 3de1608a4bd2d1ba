/*
 * Sets platform, processor frequency and memory for each case, wakes a new quality manager and
 * checks the low-power verdict and the frame rate that follows from it.
 */
#include <gtest/gtest.h>

#include "framework/QualityManager.h"
#include "platform/engine/Engine.h"
#include "platform/services/DeviceInfo.h"
#include "support/EngineFixture.h"

namespace {

class QualityManagerTest : public EngineFixture {};

// The older low-power test: slow or small devices get standard-definition textures and 30 fps.
TEST_F(QualityManagerTest, QualityManagerMarksLowPowerDevicesWhenItWakes) {
    struct Case {
        engine::RuntimePlatform platform;
        int frequency;
        int memory;
        bool lowPower;
    };
    // On Android a frequency below 1250 or memory below 1200 is enough, and the limits themselves
    // pass. Two zero readings do not mark the device. On iPhone the frequency is ignored, so 800
    // passes and only memory of 1199 fails.
    const Case cases[] = {
        {engine::RuntimePlatform::Android, 1249, 4000, true},
        {engine::RuntimePlatform::Android, 1250, 1200, false},
        {engine::RuntimePlatform::Android, 1250, 1199, true},
        {engine::RuntimePlatform::Android, 0, 0, false},
        {engine::RuntimePlatform::IPhonePlayer, 800, 1200, false},
        {engine::RuntimePlatform::IPhonePlayer, 0, 1199, true},
    };
    const engine::RuntimePlatform platform = engine::Application::Platform();
    for (const Case& c : cases) {
        engine::Application::SetPlatform(c.platform);
        engine::DeviceInfo::Update([&](engine::DeviceFacts& facts) {
            facts.processorFrequency = c.frequency;
            facts.systemMemorySize = c.memory;
        });
        // The verdict is reached when the component wakes, so each case needs a new one, created
        // after platform and facts are set.
        engine::SceneObject::Create("Quality")->AddComponent<MirelSDK::QualityManager>();
        EXPECT_EQ(MirelSDK::QualityManager::IsLowPowerDevice(), c.lowPower) << c.frequency << " " << c.memory;
        EXPECT_EQ(engine::Time::targetFrameRate(), c.lowPower ? 30 : 60);
    }
    engine::Application::SetPlatform(platform);
    engine::DeviceInfo::Reset();
    // The texture flag is static and the last case leaves a low-power verdict behind, so it is
    // cleared for later tests.
    MirelSDK::QualityManager::IsSDTexture = false;
}

}  // namespace

/*
 * Sets the static IsSDTexture from the device's memory and, on Android, its processor speed, then
 * derives the target frame rate from that flag.
 */
#include "framework/QualityManager.h"

#include "framework/DebugUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "platform/services/DeviceInfo.h"

namespace MirelSDK {
namespace {

// A reading of 0 means the platform cannot tell, and never counts as low.
bool IsKnownAndBelow(int value, int bound) {
    return value != 0 && value < bound;
}

}  // namespace

void QualityManager::MatchQuality() {
    const engine::DeviceFacts facts = engine::DeviceInfo::Get();
    const bool lowMemory = IsKnownAndBelow(facts.systemMemorySize, kMinMemoryMB);
    switch (engine::Application::Platform()) {
        case engine::RuntimePlatform::Android:
            // Either value alone is enough: 1200 MHz with 4000 MB counts as low, while 0 MHz with
            // 1200 MB does not, since the bounds are exclusive.
            IsSDTexture = IsKnownAndBelow(facts.processorFrequency, kMinFrequencyMHz) || lowMemory;
            if (IsSDTexture) {
                DebugUtil::LogWarning("QualityManager: low-power device, frequency {0} MHz, memory {1} MB",
                                      facts.processorFrequency, facts.systemMemorySize);
            }
            break;
        case engine::RuntimePlatform::IPhonePlayer:
            IsSDTexture = lowMemory;
            break;
        // Other platforms leave IsSDTexture as it was, so the frame rate below follows its earlier
        // value.
        default:
            break;
    }
    engine::Time::setTargetFrameRate(IsSDTexture ? 30 : 60);
}

}  // namespace MirelSDK

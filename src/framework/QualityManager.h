#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

namespace MirelSDK {

// The SDK's older low-power test: when it wakes, marks slow or small devices for standard-definition
// textures and sets the target frame rate (30 for them, else 60). Main thread only.
class QualityManager : public engine::Component {
public:
    static constexpr int kMinFrequencyMHz = 1250;
    static constexpr int kMinMemoryMB = 1200;

    static inline bool IsSDTexture = false;

    static bool IsLowPowerDevice() { return IsSDTexture; }
    void MatchQuality();

protected:
    void OnWake() override { MatchQuality(); }
};
ENGINE_REGISTER_COMPONENT(QualityManager, "MirelSDK.QualityManager")

}  // namespace MirelSDK

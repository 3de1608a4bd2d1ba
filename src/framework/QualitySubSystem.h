#pragma once

#include <string>

#include "framework/IStart.h"
#include "framework/SubSystem.h"
#include "platform/engine/TypeName.h"

// Chooses the quality level from the device's processor speed and memory when the game starts, and
// with it the frame rate and the anti-aliasing of pooled render textures; vertical sync goes off.
// Failures are logged and leave the engine's defaults. Main thread only.
class QualitySubSystem : public SubSystem, public IStart {
public:
    // Also the index of the engine quality level it selects.
    enum class QualityLevel : int { VeryLow = 0, Low = 1, Medium = 2, High = 3, MobileHigh = 4, Ultra = 5 };

    static constexpr int kMinFrequencyMHz = 1250;
    static constexpr int kMinMemoryMB = 1200;

    static std::string LevelName(QualityLevel level);

    void Start() override;
    void ApplyLevel(QualityLevel level);

private:
    static QualityLevel _CalculateQualityLevel();
    static QualityLevel _LevelByMemory(int memoryMB);
    static void _ApplyLevelToGameplay(QualityLevel level);
};

ENGINE_TYPE_NAME(QualitySubSystem, "QualitySubSystem")

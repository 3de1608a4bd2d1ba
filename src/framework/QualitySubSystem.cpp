/*
 * Maps processor speed and memory to a quality level and pushes that level to the engine, the
 * target frame rate and the render texture factory. Start picks the level and hands it to
 * ApplyLevel, which can also be called directly to switch levels later. The steps catch their own
 * standard exceptions, so a failed device query still ends in a level, MobileHigh, and a failed
 * step does not stop Start.
 */
#include "framework/QualitySubSystem.h"

#include <exception>

#include "framework/DebugUtil.h"
#include "framework/GlobalSystem.h"
#include "framework/RenderTextureFactory.h"
#include "platform/engine/Application.h"
#include "platform/engine/QualitySettings.h"
#include "platform/engine/Time.h"
#include "platform/services/DeviceInfo.h"

namespace {

struct GameplaySettings {
    int targetFrameRate;
    int antiAliasing;
};

// VeryLow, Low, Medium and values outside the enum share the default. A phone with 1000 MB is
// rated Medium, for example, and so gets a target of 40 and anti-aliasing 0.
GameplaySettings SettingsOf(QualitySubSystem::QualityLevel level) {
    using Level = QualitySubSystem::QualityLevel;
    switch (level) {
        case Level::High:
            return {40, 1};
        case Level::MobileHigh:
        case Level::Ultra:
            return {100, 2};
        default:
            return {40, 0};
    }
}

void LogFailure(const std::exception& error) {
    MirelSDK::DebugUtil::LogError(error.what());
}

}  // namespace

std::string QualitySubSystem::LevelName(QualityLevel level) {
    switch (level) {
        case QualityLevel::VeryLow:
            return "VeryLow";
        case QualityLevel::Low:
            return "Low";
        case QualityLevel::Medium:
            return "Medium";
        case QualityLevel::High:
            return "High";
        case QualityLevel::MobileHigh:
            return "MobileHigh";
        case QualityLevel::Ultra:
            return "Ultra";
    }
    // Reached only by a value cast from outside the enumerators: 7 gives "7".
    return std::to_string(static_cast<int>(level));
}

void QualitySubSystem::Start() {
    try {
        ApplyLevel(_CalculateQualityLevel());
        engine::QualitySettings::setVSyncCount(0);
    } catch (const std::exception& error) {
        LogFailure(error);
    }
}

void QualitySubSystem::ApplyLevel(QualityLevel level) {
    try {
        MirelSDK::DebugUtil::Log("{0}.Init, set quality level [{1}]", engine::TypeName<QualitySubSystem>(),
                                 LevelName(level));
        // The enumerator's number is passed on as the index, so renumbering QualityLevel would
        // select different engine levels.
        engine::QualitySettings::SetQualityLevel(static_cast<int>(level));
        // Skipped when SetQualityLevel throws; the frame rate and anti-aliasing then keep their
        // earlier values.
        _ApplyLevelToGameplay(level);
    } catch (const std::exception& error) {
        LogFailure(error);
    }
}

QualitySubSystem::QualityLevel QualitySubSystem::_CalculateQualityLevel() {
    try {
        const engine::DeviceFacts facts = engine::DeviceInfo::Get();
        switch (engine::Application::Platform()) {
            case engine::RuntimePlatform::Android:
                // A speed of 0 is unknown and leaves the choice to memory. 1200 MHz gives Medium
                // whatever the memory, while 1250 MHz goes on to the memory test.
                if (facts.processorFrequency != 0 && facts.processorFrequency < kMinFrequencyMHz) {
                    return QualityLevel::Medium;
                }
                return _LevelByMemory(facts.systemMemorySize);
            case engine::RuntimePlatform::IPhonePlayer:
                return _LevelByMemory(facts.systemMemorySize);
            default:
                return QualityLevel::MobileHigh;
        }
    } catch (const std::exception& error) {
        LogFailure(error);
        return QualityLevel::MobileHigh;
    }
}

// A memory that reads 0 is unknown and counts as enough.
QualitySubSystem::QualityLevel QualitySubSystem::_LevelByMemory(int memoryMB) {
    // 1199 gives Medium; 1200 gives MobileHigh.
    return memoryMB != 0 && memoryMB < kMinMemoryMB ? QualityLevel::Medium : QualityLevel::MobileHigh;
}

void QualitySubSystem::_ApplyLevelToGameplay(QualityLevel level) {
    try {
        const GameplaySettings settings = SettingsOf(level);
        engine::Time::setTargetFrameRate(settings.targetFrameRate);
        // The frame rate is already set here, so an exception from the factory leaves it in force.
        GlobalSystem<RenderTextureFactory>::Registered().SetAntiAliasing(settings.antiAliasing);
    } catch (const std::exception& error) {
        LogFailure(error);
    }
}

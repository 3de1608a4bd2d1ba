#pragma once

#include <functional>
#include <string>

#include "platform/services/DeviceFacts.h"

namespace engine {

// The device facts the engine reports, process-wide and thread-safe; tests and the executable set them.
// Until set they are DeviceFacts::ThisMachine().
class DeviceInfo {
public:
    using AdvertisingIdCallback =
        std::function<void(const std::string& adid, bool success, const std::string& error)>;

    static DeviceFacts Get();
    static void Set(DeviceFacts facts);
    static void Update(const std::function<void(DeviceFacts&)>& change);
    // Back to this machine's values.
    static void Reset();

    // The engine's text of the current screen resolution, "1080 x 1920 @ 60Hz".
    static std::string ResolutionText();
    // Throws std::runtime_error when the zone cannot be read (DeviceFacts::timeZoneReadable false).
    static std::string TimeZoneStandardName();
    // Answers with DeviceFacts::advertisingId in the next frame of the current engine (main thread).
    static void RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback);
};

}  // namespace engine

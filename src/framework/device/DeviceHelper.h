#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/common.pb.h"

namespace MirelSDK {

// Device facts, the device id, the platform number, the network status and the clocks. The facts are
// captured on first use and never change afterwards. Main thread only.
class DeviceHelper {
public:
    enum class NetworkStatus : std::int32_t { Unknown = 0, NoNetwork = 1, Cellular = 2, Wifi = 3 };

    // The device id of the save's account record, as the save layer shows it here.
    struct SavedDeviceId {
        // nullopt while there is no record yet; else the record's device id ("" when unset).
        std::function<std::optional<std::string>()> read;
        // Stores the id in the record (the record raises the save version and forces a sync).
        std::function<void(const std::string&)> write;
    };

    // Filled by the save layer at start-up; unset reads as "no record yet".
    static void SetSavedDeviceId(SavedDeviceId record);
    // Filled by the request pipeline at start-up with the server client's reachability (0 none,
    // 1 carrier data, 2 local network); unset, the engine's reachability is read.
    static void SetReachabilityProvider(std::function<std::int32_t()> provider);

    static std::string GetDeviceId();
    static std::string GetAppVersion();
    static std::int64_t GetTotalMemory();
    static std::string GetDeviceModel();
    static std::string GetRegion();
    static std::string GetCountry();
    static std::string GetLanguage();
    static std::string GetOSName();
    // Makes the device's culture the current one (Culture::Current); the start-up calls it once. An
    // unknown culture falls back to en-US with a warning, an empty one is the invariant culture.
    static void ApplyDeviceCulture();
    static std::string GetOSVersion();
    static std::string GetCPU();
    static std::string GetResolution();
    static std::int32_t s_mainOSVersion();
    static void s_mainOSVersion(std::int32_t value);
    static std::int32_t s_secondaryOSVersion();
    static void s_secondaryOSVersion(std::int32_t value);
    // "UNKNOWN" when the local zone cannot be read.
    static std::string GetTimezone();
    static std::string GetPlatformString() { return "Google"; }
    static Platform GetPlatform() { return PLATFORM_GOOGLE; }
    static bool IsNative() { return true; }
    static bool IsIOSOrAndroid() { return true; }
    static std::string GetSchemeParams() { return ""; }
    static std::string GetLocalIp() { return "0.0.0.0"; }
    static bool IsFullScreenIOS() { return false; }
    // Width / height at most 1.5.
    static bool IsWideScreenDevice();
    static NetworkStatus GetNetworkStatus();
    static std::string GetDeviceType();
    // UTC milliseconds since 1970-01-01.
    static std::uint64_t CurrentTimeMillis();
    // An instance method of the current activity; errors go to the debug log. Nothing off Android.
    static void CallActivityFunction(const std::string& methodName, const std::vector<std::string>& args);
    static void CancelNotification(std::int32_t id);
    static void ScheduleLocalNotification(std::int32_t id, const std::string& title,
                                          const std::string& message, std::int32_t seconds, bool sound);

    // Forgets the captured facts; the next use captures them again (tests).
    static void Reset();

private:
    struct Facts {
        std::string s_OSName;
        std::string s_Resolution;
        std::string s_SystemLanguage;
        std::string s_AppVersion;
        std::int32_t s_SystemMemorySize = 0;
        std::string s_DeviceModel;
        std::string s_ProcessorType;
        std::int32_t s_mainOSVersion = 0;
        std::int32_t s_secondaryOSVersion = 0;
    };

    static Facts& Captured();
    static Facts Capture();
    static void ParseOSVersion(Facts& facts);

    static inline std::optional<Facts> s_facts;
    static inline SavedDeviceId s_savedDeviceId;
    static inline std::function<std::int32_t()> s_reachability;
};

}  // namespace MirelSDK

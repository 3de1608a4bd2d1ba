#pragma once

#include <string>

namespace engine {

// The engine's reachability numbers: 0 none, 1 carrier data, 2 local network.
enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

// What the advertising-id request answers.
struct AdvertisingIdAnswer {
    std::string adid;
    bool success = false;
    std::string error = "The advertising id is not available on this device";
};

// Facts about the device the game runs on. The platform itself is engine::Application::Platform and the
// screen, with its orientation, is engine::Screen.
struct DeviceFacts {
    std::string operatingSystem;
    // A member name of the engine's system-language enumeration ("English", "ChineseSimplified").
    std::string systemLanguage = "English";
    // The device culture that numbers and dates follow ("en-US"; "" for the invariant culture).
    std::string cultureName = "en-US";
    std::string versionName;
    int versionCode = 1;
    int systemMemorySize = 0;  // megabytes
    std::string deviceModel;
    std::string deviceType = "phone";
    std::string processorType;
    int processorFrequency = 0;  // MHz
    int androidSdkInt = 33;
    std::string deviceUniqueIdentifier;
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    // Empty: the standard name of the process's time zone. Ignored while the zone is unreadable.
    std::string timeZoneStandardName;
    bool timeZoneReadable = true;
    AdvertisingIdAnswer advertisingId;

    // This Linux machine's values: uname, /proc/meminfo and /proc/cpuinfo, the DMI product name, and an
    // identifier derived from /etc/machine-id and the app identifier (the raw machine id is not shown).
    static DeviceFacts ThisMachine();
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace MirelSDK {

// What the request pipeline takes from the device facts, the native bridge, the build settings and the
// analytics, in one place so that tests can replace each. The defaults read the real owners; the
// analytics report is a hook that the analytics layer fills (this layer cannot include it). Main thread
// only.
struct APIEnvironment {
    struct ServerSettings {
        std::string url;
        std::string secret;
        int timeoutSeconds = 15;
    };

    static int DefaultReachability();
    static std::string DefaultAppVersionName();
    static int DefaultAndroidVersionCode();
    static std::string DefaultProductName();
    static uint64_t DefaultCurrentTimeMillis();
    static void DefaultSendException(const std::string& what, int depth);
    static ServerSettings DefaultServer();

    // The platform's reachability: 0 not reachable, 1 carrier data network, 2 local network.
    static inline std::function<int()> Reachability = DefaultReachability;
    // The app's version name ("x-client-version-name", "User-Agent").
    static inline std::function<std::string()> AppVersionName = DefaultAppVersionName;
    // The installed app's version code from the device bridge; 0 when unbound.
    static inline std::function<int()> AndroidVersionCode = DefaultAndroidVersionCode;
    // The app's product name, engine::Application::ProductName (first part of "User-Agent").
    static inline std::function<std::string()> ProductName = DefaultProductName;
    // The device's UTC clock in milliseconds since 1970-01-01.
    static inline std::function<uint64_t()> CurrentTimeMillis = DefaultCurrentTimeMillis;
    // Reports a caught failure to analytics (text, stack depth).
    static inline std::function<void(const std::string& what, int depth)> SendException =
        DefaultSendException;

    // The selected server profile of the build settings; throws when the settings asset is missing.
    static inline std::function<ServerSettings()> Server = DefaultServer;

    // Puts every hook back to its default.
    static void Reset();
};

}  // namespace MirelSDK

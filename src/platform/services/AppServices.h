#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Event.h"

namespace engine {

// Whether the app-services library can run on this device; Available is 0.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

// A push message as the messaging service hands it over.
struct PushMessage {
    std::string from;
    std::string messageId;
};

// A dynamic link the app was opened with.
struct DynamicLink {
    std::string url;
    std::string host;
    std::string hostType;
    std::string query;
};

// The app-services library (analytics, crash-reporting user id, push messaging, dynamic links; its remote
// configuration is RemoteConfig and its crash reporter CrashReporter). Its dependency check ends on a
// worker thread; the notifications are raised on the main thread. Main thread only otherwise.
class AppServices {
public:
    using DependencyContinuation = std::function<void(DependencyStatus)>;

    virtual ~AppServices() = default;

    // Checks and, where it can, fixes the library's dependencies; `continuation` runs on a worker thread.
    virtual void CheckAndFixDependenciesAsync(DependencyContinuation continuation) = 0;
    // One analytics event with one text parameter.
    virtual void LogEvent(const std::string& name, const std::string& parameterName,
                          const std::string& parameterValue) = 0;
    virtual void SetAnalyticsUserId(const std::string& userId) = 0;

    Event<const std::string&> tokenReceived;
    Event<const PushMessage&> messageReceived;
    Event<const DynamicLink&> dynamicLinkReceived;

    // The library in use; a LocalAppServices (dependencies available) until set.
    static AppServices& Current();
    // The service in use, shared: it stays alive for a holder after it is replaced.
    static std::shared_ptr<AppServices> Shared();
    static void SetCurrent(std::shared_ptr<AppServices> services);
};

}  // namespace engine

#pragma once

#include <functional>
#include <optional>
#include <string>

#include "framework/Manager.h"
#include "framework/events/AppUpdateResult.h"
#include "platform/engine/TypeName.h"

namespace MirelSDK {

// The app-version check: at most once per 86400 s of game time, asks the server for the lowest supported
// version code ("minSupportAppVer") and compares it with the installed one, publishing CheckUpdateEvent
// START, then FINISH with the status or FAILURE. A failed or unusable check is not counted, so the next
// call checks again.
class AppVersionCheck : public Manager<AppVersionCheck> {
public:
    static constexpr float checkAppVersionCD = 86400.0f;
    static constexpr const char* kRoute = "minSupportAppVer";

    // Starts a check when one is due, then calls `callback` (may be null) at once with the current status.
    void CheckAppVersion(const std::function<void(AppUpdateResult)>& callback);

    // The status for a configuration text and the installed version code; nullopt when the text has no
    // usable "google" value (or an unusable "force").
    static std::optional<AppUpdateResult> Evaluate(const std::string& configJson, int localVersionCode);

    AppUpdateResult versionStatus = AppUpdateResult::Newest;
    // Game time of the last counted check; 0 or below: never.
    float lastCheckAppVersionTime = -1.0f;
    // No check is made while set.
    bool OfflineMode = false;

private:
    bool IsCheckDue() const;
    void StartCheck();
    void Finish(const std::string& configJson, int localVersionCode, float previousCheckTime);
    void Fail(const std::string& error, float previousCheckTime);
};

ENGINE_TYPE_NAME(AppVersionCheck, "MirelSDK.AppVersionCheck")

}  // namespace MirelSDK

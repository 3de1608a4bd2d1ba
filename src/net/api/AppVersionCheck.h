#pragma once

#include <functional>
#include <optional>
#include <string>

#include "assets/version/VersionManager.h"
#include "framework/events/AppUpdateResult.h"
#include "platform/engine/Ref.h"

namespace MirelSDK {

// The app-version check of VersionManager, here since it asks the game server: at most once per
// VersionManager::checkAppVersionCD of game time, asks for the lowest supported version code
// ("minSupportAppVer") and compares it with the installed one, publishing CheckUpdateEvent START, then
// FINISH with the status or FAILURE. Its state (versionStatus, lastCheckAppVersionTime, OfflineMode) is
// VersionManager's, which the fallback modes set. A failed or unusable check is not counted, so the next
// call checks again. Main thread only.
class AppVersionCheck {
public:
    static constexpr const char* kRoute = "minSupportAppVer";

    // Starts a check when one is due, then calls `callback` (may be null) at once with the current status.
    static void CheckAppVersion(const std::function<void(AppUpdateResult)>& callback);

    // The status for a configuration text and the installed version code; nullopt when the text has no
    // usable "google" value (or an unusable "force").
    static std::optional<AppUpdateResult> Evaluate(const std::string& configJson, int localVersionCode);

private:
    static bool IsCheckDue(const VersionManager& versions);
    static void StartCheck(const engine::Ref<VersionManager>& versions);
    static void Finish(VersionManager& versions, const std::string& configJson, int localVersionCode,
                       double previousCheckTime);
    static void Fail(VersionManager& versions, const std::string& error, double previousCheckTime);
};

}  // namespace MirelSDK

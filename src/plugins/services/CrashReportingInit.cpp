/*
 * Brings the app-services library up in steps spread over threads and frames. OnStart begins the
 * dependency check and a poller; the worker leaves its status in a shared CheckResult, and the
 * poller carries it to OnDependencyChecked on the main thread, which subscribes and starts the
 * fetch. OnFrame separately waits for the library, the save and the player id. Received tokens and
 * dynamic links are passed on as events, while push messages are logged.
 */
#include "plugins/services/CrashReportingInit.h"

#include <mutex>
#include <optional>

#include "assets/settings/ChangeableConfig.h"
#include "framework/DebugUtil.h"
#include "framework/events/EventManager.h"
#include "framework/events/sdkevents/DeepLinkEvent.h"
#include "framework/events/sdkevents/PushInstanceIdReceived.h"
#include "framework/utils/Utils.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/CrashReporter.h"
#include "plugins/services/ServicesState.h"

namespace Mirelkit {

// The status of the check, handed from its worker to the main thread.
struct CrashReportingInit::CheckResult {
    void Set(engine::DependencyStatus value) {
        std::lock_guard guard(lock);
        status = value;
    }
    // Empty while the check is still running; the lock keeps a read from meeting a half-done
    // write.
    std::optional<engine::DependencyStatus> Get() const {
        std::lock_guard guard(lock);
        return status;
    }

    mutable std::mutex lock;
    std::optional<engine::DependencyStatus> status;
};

void CrashReportingInit::OnStart() {
    // Shared by the worker's callback and the poller, so neither depends on this component still
    // being alive when the check ends.
    auto result = std::make_shared<CheckResult>();
    _services->CheckAndFixDependenciesAsync([result](engine::DependencyStatus status) {
        // The ready flag goes up before the status is handed over, so OnDependencyChecked finds it
        // already set. OnFrame may see it earlier still and set the user id before the
        // subscriptions exist.
        if (status == engine::DependencyStatus::Available) ServicesState::Instance().Initialized(true);
        result->Set(status);
    });
    engine::Engine::Current().AddPollerUntil([self = SelfRef<CrashReportingInit>(), result] {
        const std::optional<engine::DependencyStatus> status = result->Get();
        if (!status) return false;
        // If the component is gone the status is dropped, yet the poller still returns true and
        // ends.
        if (self) self->OnDependencyChecked(*status);
        return true;
    });
}

void CrashReportingInit::OnDependencyChecked(engine::DependencyStatus status) {
    if (status != engine::DependencyStatus::Available) {
        engine::Log::Error(std::string("Could not resolve all app services dependencies: ") +
                           engine::DependencyStatusName(status));
        return;
    }
    MirelSDK::DebugUtil::Log("CrashReportingInit 1: dependencies available");
    Subscribe();
    MirelSDK::DebugUtil::Log("CrashReportingInit 2: notifications subscribed");
    ChangeableConfig::Instance().FetchDataAsync();
    MirelSDK::DebugUtil::Log("CrashReportingInit 3: remote configuration fetch started");
}

void CrashReportingInit::Subscribe() {
    // The handlers are static, so the owner passed with them is what ties the subscriptions to
    // this component's life.
    const engine::Ref<engine::Object> owner = SelfRef<CrashReportingInit>();
    _services->tokenReceived.Add(&CrashReportingInit::OnTokenReceived, owner);
    _services->messageReceived.Add(&CrashReportingInit::OnMessageReceived, owner);
    _services->dynamicLinkReceived.Add(&CrashReportingInit::OnDynamicLink, owner);
}

void CrashReportingInit::OnFrame(float) {
    // Each condition not yet met just leaves the work to a later frame, and the first test makes
    // later frames cheap once the id is set.
    if (userIdSet || !ServicesState::Instance().Initialized()) return;
    const engine::Ref<MirelSDK::StorageManager> save =
        MirelSDK::Manager<MirelSDK::StorageManager>::Instance();
    if (!save->Inited()) return;
    const auto common = save->GetStorage<MirelSDK::StorageCommon>();
    // A player id of 0 counts as not known yet, so it is never sent as a user id.
    if (!common || common->PlayerId() == 0) return;
    const std::string userId = std::to_string(common->PlayerId());
    _services->SetAnalyticsUserId(userId);
    engine::CrashReporter::Current().SetUserId(userId);
    userIdSet = true;
}

void CrashReportingInit::OnTokenReceived(const std::string& token) {
    MirelSDK::EventManager::Instance()
        .Trigger<MirelSDK::SDKEvents::PushInstanceIdReceived>()
        ->Data(token)
        .Trigger();
}

void CrashReportingInit::OnMessageReceived(const engine::PushMessage& message) {
    MirelSDK::DebugUtil::Log("Received a new message from: " + message.from);
}

void CrashReportingInit::OnDynamicLink(const engine::DynamicLink& link) {
    MirelSDK::DebugUtil::Log("Received dynamic link {0}", link.url);
    MirelSDK::DebugUtil::Log("Received dynamic link Host {0}", link.host);
    MirelSDK::DebugUtil::Log("Received dynamic link HostType {0}", link.hostType);
    MirelSDK::DebugUtil::Log("Received dynamic link Query {0}", link.query);
    const NameValueCollection query = MirelSDK::Utils::ParseQueryString(link.query);
    // Raises the same event as DeepLinkPlugin, but for an empty query too, and stores nothing.
    MirelSDK::EventManager::Instance().Trigger<MirelSDK::SDKEvents::DeepLinkEvent>()->Data(&query).Trigger();
}

}  // namespace Mirelkit

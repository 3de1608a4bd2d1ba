/*
 * Resolves configuration strings and runs the remote fetch. Lookups go through RemoteValue first
 * and fall back to a local default when it yields nothing. FetchDataAsync hangs two continuations
 * on one task: FetchComplete activates the fetched values and raises the new-data flag, and
 * onFetchSuccess passes the test groups to the registered setter. The flag is atomic because it is
 * raised off the main thread.
 */
#include "assets/settings/ChangeableConfig.h"

#include "framework/DebugUtil.h"
#include "framework/text/DateTime.h"
#include "framework/text/DotNetFormat.h"
#include "platform/engine/Log.h"

namespace {

ChangeableConfig::PartnerParameterSetter& PartnerParameters() {
    // A function-local static is built on first use, so a setter can be registered even during
    // static initialisation.
    static ChangeableConfig::PartnerParameterSetter setter;
    return setter;
}

std::string FormatTime(std::string_view composite, std::chrono::system_clock::time_point time) {
    return DotNetFormat::Format(Culture::Current(), composite, DateTime::FromTimePoint(time));
}

}  // namespace

ChangeableConfig& ChangeableConfig::Instance() {
    if (ChangeableConfig* existing = instance.load()) return *existing;
    std::lock_guard lock(syslock);
    // The second check, under the lock, stops two threads that both saw null from each creating an
    // instance. Nothing here deletes the object, so the `this` captured by the fetch callbacks
    // stays valid.
    if (instance.load() == nullptr) instance.store(new ChangeableConfig());
    return *instance.load();
}

void ChangeableConfig::SetPartnerParameterSetter(PartnerParameterSetter setter) {
    PartnerParameters() = std::move(setter);
}

std::string ChangeableConfig::RemoteValue(const engine::RemoteConfig& service, const std::string& key) {
    // An uninitialised service and an empty remote value look the same to callers: both mean "use
    // the fallback".
    return service.IsInitialized() ? service.GetValue(key) : std::string();
}

std::optional<std::string> ChangeableConfig::AddChangeableConfig(const std::string& key,
                                                                 const std::string& value) {
    if (key.empty() || value.empty()) return std::nullopt;
    // The default is stored even when the remote value wins, so GetRemoteStringValue can fall back
    // to it later; adding a key again replaces its default.
    defaults[key] = value;
    std::string remote = RemoteValue(*engine::RemoteConfig::Current(), key);
    return remote.empty() ? value : remote;
}

std::optional<std::string> ChangeableConfig::GetRemoteStringValue(const std::string& key) const {
    if (key.empty()) return std::nullopt;
    std::string remote = RemoteValue(*engine::RemoteConfig::Current(), key);
    if (!remote.empty()) return remote;
    // AddChangeableConfig refuses empty values, so a default found here is non-empty.
    const auto found = defaults.find(key);
    if (found != defaults.end()) return found->second;
    return std::nullopt;
}

std::string ChangeableConfig::GetGroups() const {
    std::string groups = RemoteValue(*engine::RemoteConfig::Current(), KEY_GROUP);
    return groups.empty() ? DEFAULT_GROUP : groups;
}

std::shared_ptr<engine::RemoteConfigFetchTask> ChangeableConfig::FetchDataAsync() {
    const auto service = engine::RemoteConfig::Current();
    if (!service->IsInitialized()) return nullptr;
    auto task = service->FetchAsync(kCacheExpiration);
    // Each continuation captures its own copy of `service`, so both work with the service the
    // fetch was started on, whatever Current() returns by then.
    task->ContinueWith(
        [this, service](const engine::FetchTaskState& state) { FetchComplete(*service, state); });
    task->ContinueWithOnMainThread([this, service](const engine::FetchTaskState&) {
        if (service->Info().lastFetchStatus == engine::LastFetchStatus::Success) onFetchSuccess();
    });
    return task;
}

void ChangeableConfig::FetchComplete(engine::RemoteConfig& service, const engine::FetchTaskState& task) {
    if (task.IsCanceled) {
        MirelSDK::DebugUtil::Log("Fetch canceled.");
    } else if (task.IsFaulted) {
        MirelSDK::DebugUtil::Log("Fetch encountered an error.");
    } else if (task.IsCompleted) {
        MirelSDK::DebugUtil::Log("Fetch completed successfully!");
    }
    const engine::RemoteConfigInfo info = service.Info();
    switch (info.lastFetchStatus) {
        case engine::LastFetchStatus::Success:
            // Activation is requested before the flag is raised, so code that sees
            // HasNewRemoteData does not run ahead of it.
            service.ActivateFetched();
            SetHasNewRemoteData(true);
            engine::Log::Info(
                FormatTime("Remote data loaded and ready (last fetch time {0}).", info.fetchTime));
            break;
        case engine::LastFetchStatus::Failure:
            // Only these two failure reasons are logged; a failure for another reason passes
            // silently and leaves the flag as it was.
            if (info.lastFetchFailureReason == engine::FetchFailureReason::Throttled) {
                engine::Log::Info(FormatTime("Fetch throttled until {0}", info.throttledEndTime));
            } else if (info.lastFetchFailureReason == engine::FetchFailureReason::Error) {
                MirelSDK::DebugUtil::Log("Fetch failed for unknown reason");
            }
            break;
        case engine::LastFetchStatus::Pending:
            MirelSDK::DebugUtil::Log("Latest Fetch call still pending.");
            break;
    }
}

void ChangeableConfig::onFetchSuccess() {
    const std::string groups = GetGroups();
    const PartnerParameterSetter& setter = PartnerParameters();
    // Calling an empty std::function throws, so the setter is tested first; with no groups there
    // is nothing to forward.
    if (!setter || groups.empty()) return;
    setter("abtests", groups);
    MirelSDK::DebugUtil::Log("abtests: " + groups);
}

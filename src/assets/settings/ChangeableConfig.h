#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/services/RemoteConfig.h"

// The game's view of the remote-configuration service (engine::RemoteConfig::Current()): string values
// by key with local defaults, a fetch with a 12-hour cache, and the A/B test groups forwarded to the
// install-attribution plug-in. "Initialised" means the service reports itself initialised. The fetch's
// end (FetchComplete) runs on the service's worker thread; the forwarding of the groups runs on the main
// thread. Everything else: main thread.
class ChangeableConfig {
public:
    static inline const std::string KEY_GROUP = "group";
    static inline const std::string DEFAULT_GROUP = "";
    static constexpr std::chrono::hours kCacheExpiration{12};

    // Sets a partner parameter (key, value) of the install-attribution plug-in.
    using PartnerParameterSetter = std::function<void(const std::string& key, const std::string& value)>;

    static ChangeableConfig& Instance();

    // The attribution plug-in registers here when it exists; null: no plug-in.
    static void SetPartnerParameterSetter(PartnerParameterSetter setter);

    // Null for an empty key or value; otherwise stores the default and returns the remote value when the
    // service is initialised and has a non-empty one, else `value`.
    std::optional<std::string> AddChangeableConfig(const std::string& key, const std::string& value);
    // Null for an empty key; the non-empty remote value when initialised; else the default; else null.
    std::optional<std::string> GetRemoteStringValue(const std::string& key) const;
    // "" when not initialised or when the remote "group" is empty.
    std::string GetGroups() const;
    bool EnableDefaultConfig() const { return true; }
    // Null when the service is not initialised; else the started fetch, which continues with FetchComplete.
    std::shared_ptr<engine::RemoteConfigFetchTask> FetchDataAsync();

    bool HasNewRemoteData() const { return m_hasNewRemoteData.load(); }
    void SetHasNewRemoteData(bool value) { m_hasNewRemoteData.store(value); }

private:
    ChangeableConfig() = default;

    static std::string RemoteValue(const engine::RemoteConfig& service, const std::string& key);
    void FetchComplete(engine::RemoteConfig& service, const engine::FetchTaskState& task);
    void onFetchSuccess();

    std::unordered_map<std::string, std::string> defaults;
    std::atomic<bool> m_hasNewRemoteData{false};

    static inline std::atomic<ChangeableConfig*> instance{nullptr};
    static inline std::mutex syslock;
};

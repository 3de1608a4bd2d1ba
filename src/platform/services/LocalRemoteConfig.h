#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/RemoteConfig.h"

namespace engine {

// The scriptable remote-configuration service. A test sets the server's values and how the next fetches
// end; each fetch ends on a worker thread of its own (the destructor waits for them).
class LocalRemoteConfig : public RemoteConfig {
public:
    enum class FetchOutcome { Success, Error, Throttled, Pending };

    LocalRemoteConfig() = default;
    ~LocalRemoteConfig() override;
    LocalRemoteConfig(const LocalRemoteConfig&) = delete;
    LocalRemoteConfig& operator=(const LocalRemoteConfig&) = delete;

    void SetInitialized(bool initialized);
    void SetServerValue(const std::string& key, const std::string& value);
    // How every later fetch ends; a throttled fetch refuses further fetches until `throttledUntil`.
    void SetFetchOutcome(FetchOutcome outcome, std::chrono::system_clock::time_point throttledUntil = {});
    // Fetches that reached the server (not served from the cache).
    int ServerFetchCount() const;
    std::chrono::seconds LastCacheExpiration() const;

    bool IsInitialized() const override;
    std::string GetValue(const std::string& key) const override;
    std::shared_ptr<RemoteConfigFetchTask> FetchAsync(std::chrono::seconds cacheExpiration) override;
    bool ActivateFetched() override;
    RemoteConfigInfo Info() const override;

private:
    void RunFetch(std::chrono::system_clock::time_point now, std::chrono::seconds cacheExpiration);

    mutable std::mutex lock_;
    bool initialized_ = false;
    std::map<std::string, std::string> server_;
    std::optional<std::map<std::string, std::string>> fetched_;
    std::map<std::string, std::string> active_;
    bool fetchedSinceActivation_ = false;
    FetchOutcome outcome_ = FetchOutcome::Success;
    std::chrono::system_clock::time_point throttledUntil_;
    RemoteConfigInfo info_;
    int serverFetches_ = 0;
    std::chrono::seconds lastCacheExpiration_{0};
    std::vector<std::thread> workers_;
};

}  // namespace engine

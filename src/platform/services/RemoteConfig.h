#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/services/RemoteConfigFetchTask.h"
#include "platform/services/RemoteConfigTypes.h"

namespace engine {

// The remote-configuration service: string values by key, a fetch with a cache lifetime whose task
// ends on a worker thread, activation of the fetched values, and what is known of the last fetch.
// Every member may be called from any thread.
class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;

    // Whether the service has started and may be used.
    virtual bool IsInitialized() const = 0;
    // The activated value of `key`; empty when there is none.
    virtual std::string GetValue(const std::string& key) const = 0;
    // Values fetched less than `cacheExpiration` ago count as fresh and are not fetched again.
    virtual std::shared_ptr<RemoteConfigFetchTask> FetchAsync(std::chrono::seconds cacheExpiration) = 0;
    // Makes the fetched values the active ones; false when nothing new was fetched.
    virtual bool ActivateFetched() = 0;
    virtual RemoteConfigInfo Info() const = 0;

    // The service in use; an uninitialised LocalRemoteConfig until set.
    static std::shared_ptr<RemoteConfig> Current();
    static void SetCurrent(std::shared_ptr<RemoteConfig> service);
};

}  // namespace engine

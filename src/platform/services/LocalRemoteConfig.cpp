/*
 * Plays a remote-configuration client with three sets of values: the server's, the last fetched
 * and the active ones. FetchAsync starts a worker that runs RunFetch and then finishes the task;
 * ActivateFetched then makes the fetched values active, and GetValue reads only those. A value set
 * on the server therefore shows after a fetch and an activation, in that order. One mutex guards
 * this state, and the worker has let go of it before it finishes the task.
 */
#include "platform/services/LocalRemoteConfig.h"

#include "platform/engine/Clock.h"

namespace engine {

LocalRemoteConfig::~LocalRemoteConfig() {
    std::vector<std::thread> workers;
    {
        // The threads are joined without the lock, because a fetch still running needs it to end.
        std::lock_guard lock(lock_);
        workers.swap(workers_);
    }
    // The last owner may be a continuation that ends on one of the workers: that worker is let go.
    for (std::thread& worker : workers) {
        // A thread cannot join itself, and destroying a std::thread that is still joinable would
        // terminate the program.
        if (worker.get_id() == std::this_thread::get_id()) {
            worker.detach();
        } else {
            worker.join();
        }
    }
}

void LocalRemoteConfig::SetInitialized(bool initialized) {
    std::lock_guard lock(lock_);
    initialized_ = initialized;
}

void LocalRemoteConfig::SetServerValue(const std::string& key, const std::string& value) {
    std::lock_guard lock(lock_);
    server_[key] = value;
}

void LocalRemoteConfig::SetFetchOutcome(FetchOutcome outcome,
                                        std::chrono::system_clock::time_point throttledUntil) {
    std::lock_guard lock(lock_);
    outcome_ = outcome;
    throttledUntil_ = throttledUntil;
}

int LocalRemoteConfig::ServerFetchCount() const {
    std::lock_guard lock(lock_);
    return serverFetches_;
}

std::chrono::seconds LocalRemoteConfig::LastCacheExpiration() const {
    std::lock_guard lock(lock_);
    return lastCacheExpiration_;
}

bool LocalRemoteConfig::IsInitialized() const {
    std::lock_guard lock(lock_);
    return initialized_;
}

std::string LocalRemoteConfig::GetValue(const std::string& key) const {
    std::lock_guard lock(lock_);
    const auto found = active_.find(key);
    // A key that is unknown, or fetched but not yet activated, reads as the empty string.
    return found == active_.end() ? std::string() : found->second;
}

std::shared_ptr<RemoteConfigFetchTask> LocalRemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration) {
    auto task = std::make_shared<RemoteConfigFetchTask>();
    // The time is taken at the request, so the cache and the throttle are judged by it and not by
    // when the worker gets to run.
    const auto now = Clock::UtcNow();
    std::lock_guard lock(lock_);
    workers_.emplace_back([this, task, now, cacheExpiration] {
        RunFetch(now, cacheExpiration);
        // The task gets the same state for every outcome, Error and Pending included; Info() tells
        // them apart.
        task->Finish(FetchTaskState{false, false, true});
    });
    return task;
}

void LocalRemoteConfig::RunFetch(std::chrono::system_clock::time_point now,
                                 std::chrono::seconds cacheExpiration) {
    std::lock_guard lock(lock_);
    lastCacheExpiration_ = cacheExpiration;
    // A throttle in force goes before the scripted outcome: until throttledEndTime a fetch fails
    // even if the script now says Success. At the end time itself fetches go through again.
    if (info_.lastFetchFailureReason == FetchFailureReason::Throttled && now < info_.throttledEndTime) {
        info_.lastFetchStatus = LastFetchStatus::Failure;
        return;
    }
    switch (outcome_) {
        case FetchOutcome::Success: {
            // With a cacheExpiration of 60 seconds, a fetch 59 seconds after the last one that
            // reached the server uses the cache, and one at 60 seconds goes to the server.
            const bool fresh = fetched_ && now - info_.fetchTime < cacheExpiration;
            if (!fresh) {
                fetched_ = server_;
                fetchedSinceActivation_ = true;
                info_.fetchTime = now;
                ++serverFetches_;
            }
            // A fetch served from the cache also ends as Success, but leaves fetchTime and
            // fetchedSinceActivation_ alone, so it gives nothing new to activate.
            info_.lastFetchStatus = LastFetchStatus::Success;
            info_.lastFetchFailureReason = FetchFailureReason::Unknown;
            break;
        }
        case FetchOutcome::Error:
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Error;
            break;
        case FetchOutcome::Throttled:
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Throttled;
            info_.throttledEndTime = throttledUntil_;
            break;
        case FetchOutcome::Pending:
            info_.lastFetchStatus = LastFetchStatus::Pending;
            break;
    }
}

bool LocalRemoteConfig::ActivateFetched() {
    std::lock_guard lock(lock_);
    // The flag is set only together with fetched_, so fetched_ holds a value below. A second
    // activation without a new server fetch returns false.
    if (!fetchedSinceActivation_) return false;
    active_ = *fetched_;
    fetchedSinceActivation_ = false;
    return true;
}

RemoteConfigInfo LocalRemoteConfig::Info() const {
    std::lock_guard lock(lock_);
    return info_;
}

}  // namespace engine

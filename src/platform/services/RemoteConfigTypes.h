#pragma once

#include <chrono>

namespace engine {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Unknown, Error, Throttled };

// What the remote-configuration service knows of its last fetch.
struct RemoteConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Unknown;
    // When the fetched values last came from the server (UTC).
    std::chrono::system_clock::time_point fetchTime;
    // Until when fetches are refused after a throttled one (UTC).
    std::chrono::system_clock::time_point throttledEndTime;
};

// How a fetch task ended.
struct FetchTaskState {
    bool IsCanceled = false;
    bool IsFaulted = false;
    bool IsCompleted = false;
};

}  // namespace engine

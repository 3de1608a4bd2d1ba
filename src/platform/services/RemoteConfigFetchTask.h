#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/services/RemoteConfigTypes.h"

namespace engine {

// A fetch of the remote-configuration service, ended by a worker thread. Continuations added with
// ContinueWith run on that worker when the fetch ends (at once, on the caller's thread, when it already
// has); those added with ContinueWithOnMainThread run on the main thread in the first frame after the
// task is done, i.e. after every worker continuation. Each continuation runs exactly once, even when
// every other owner has let the task go. Made with std::make_shared.
class RemoteConfigFetchTask : public std::enable_shared_from_this<RemoteConfigFetchTask> {
public:
    using Continuation = std::function<void(const FetchTaskState&)>;

    void ContinueWith(Continuation continuation);
    // Main thread only (needs the current engine).
    void ContinueWithOnMainThread(Continuation continuation);

    bool IsDone() const;
    // Blocks until the task is done.
    void Wait() const;
    FetchTaskState State() const;

    // Called once by the service's worker when the fetch has ended.
    void Finish(FetchTaskState state);

private:
    mutable std::mutex lock_;
    mutable std::condition_variable doneSignal_;
    std::vector<Continuation> continuations_;
    FetchTaskState state_;
    bool fetchEnded_ = false;
    bool done_ = false;
};

}  // namespace engine

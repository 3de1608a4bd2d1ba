/*
 * Carries a fetch's end from the worker to its continuations and waiters in two steps under one
 * mutex: fetchEnded_ closes the continuation list, done_ follows once the listed continuations
 * have run.
 */
#include "platform/services/RemoteConfigFetchTask.h"

#include "platform/engine/Engine.h"

namespace engine {

void RemoteConfigFetchTask::ContinueWith(Continuation continuation) {
    std::unique_lock lock(lock_);
    // Tests fetchEnded_, not done_: a continuation queued after Finish has swapped the list out
    // would never run.
    if (!fetchEnded_) {
        continuations_.push_back(std::move(continuation));
        return;
    }
    const FetchTaskState state = state_;
    lock.unlock();
    continuation(state);
}

void RemoteConfigFetchTask::ContinueWithOnMainThread(Continuation continuation) {
    // The captured self keeps the task alive until the continuation has run.
    Engine::Current().AddPollerUntil([self = shared_from_this(), continuation = std::move(continuation)] {
        if (!self->IsDone()) return false;
        continuation(self->State());
        return true;
    });
}

bool RemoteConfigFetchTask::IsDone() const {
    std::lock_guard lock(lock_);
    return done_;
}

void RemoteConfigFetchTask::Wait() const {
    std::unique_lock lock(lock_);
    doneSignal_.wait(lock, [this] { return done_; });
}

FetchTaskState RemoteConfigFetchTask::State() const {
    std::lock_guard lock(lock_);
    return state_;
}

void RemoteConfigFetchTask::Finish(FetchTaskState state) {
    std::vector<Continuation> continuations;
    {
        std::lock_guard lock(lock_);
        state_ = state;
        fetchEnded_ = true;
        continuations.swap(continuations_);
    }
    // Runs unlocked, so a continuation may call State or ContinueWith without deadlocking.
    for (const auto& continuation : continuations) continuation(state);
    {
        std::lock_guard lock(lock_);
        done_ = true;
    }
    doneSignal_.notify_all();
}

}  // namespace engine

/*
 * Runs each dependency check on a thread of its own and keeps the analytics events and user ids it
 * is given. While checks are held, their continuations queue up, and the release starts one thread
 * for each. One mutex guards the status, the hold flag, the queue, the threads and the records,
 * but it is not held while a continuation runs, so a continuation may log events or ask for
 * another check.
 */
#include "platform/services/LocalAppServices.h"

#include <utility>

#include "platform/services/CrashReporter.h"
#include "platform/services/LocalRemoteConfig.h"

namespace engine {

LocalAppServices::~LocalAppServices() {
    // Held checks are started first, so their continuations still run while the members exist;
    // waiting alone would drop them.
    ReleaseChecks();
    WaitForChecks();
}

void LocalAppServices::CheckAndFixDependenciesAsync(DependencyContinuation continuation) {
    std::lock_guard guard(lock_);
    if (held_) {
        waiting_.push_back(std::move(continuation));
        return;
    }
    // The status is copied under the lock, so a later SetDependencyStatus does not change this
    // check.
    workers_.emplace_back(&LocalAppServices::EndCheck, this, std::move(continuation), status_);
}

void LocalAppServices::EndCheck(DependencyContinuation continuation, DependencyStatus status) {
    // The components start before the continuation, which therefore finds them initialized when
    // the status is Available.
    if (status == DependencyStatus::Available) StartComponents();
    if (continuation) continuation(status);
}

void LocalAppServices::StartComponents() {
    CrashReporter::Current().SetInitialized(true);
    if (const auto remoteConfig = std::dynamic_pointer_cast<LocalRemoteConfig>(RemoteConfig::Current()))
        remoteConfig->SetInitialized(true);
}

void LocalAppServices::SetDependencyStatus(DependencyStatus status) {
    std::lock_guard guard(lock_);
    status_ = status;
}

void LocalAppServices::HoldChecks() {
    std::lock_guard guard(lock_);
    held_ = true;
}

void LocalAppServices::ReleaseChecks() {
    std::lock_guard guard(lock_);
    held_ = false;
    // Held checks take the status of the release, not of the request: hold, request, set another
    // status, release reports that other status.
    for (DependencyContinuation& continuation : waiting_)
        workers_.emplace_back(&LocalAppServices::EndCheck, this, std::move(continuation), status_);
    waiting_.clear();
}

void LocalAppServices::WaitForChecks() {
    // The threads are taken out under the lock but joined outside it: a continuation that logs an
    // event needs the lock, and joining while holding it would deadlock.
    std::vector<std::thread> workers;
    {
        std::lock_guard guard(lock_);
        workers.swap(workers_);
    }
    for (std::thread& worker : workers) worker.join();
}

void LocalAppServices::LogEvent(const std::string& name, const std::string& parameterName,
                                const std::string& parameterValue) {
    std::lock_guard guard(lock_);
    events_.push_back({name, parameterName, parameterValue});
}

void LocalAppServices::SetAnalyticsUserId(const std::string& userId) {
    std::lock_guard guard(lock_);
    userIds_.push_back(userId);
}

std::vector<LocalAppServices::LoggedEvent> LocalAppServices::Events() const {
    std::lock_guard guard(lock_);
    return events_;
}

std::vector<std::string> LocalAppServices::AnalyticsUserIds() const {
    std::lock_guard guard(lock_);
    return userIds_;
}

}  // namespace engine

/*
 * Holds the start flag, the exception log and the user id behind one mutex, taken by each method
 * that touches them, so LogException tests the flag and appends as one step.
 */
#include "platform/services/CrashReporter.h"

namespace engine {

CrashReporter& CrashReporter::Current() {
    static CrashReporter service;
    return service;
}

bool CrashReporter::IsInitialized() const {
    std::lock_guard guard(lock_);
    return initialized_;
}

void CrashReporter::SetInitialized(bool initialized) {
    std::lock_guard guard(lock_);
    initialized_ = initialized;
}

void CrashReporter::LogException(LoggedException exception) {
    std::lock_guard guard(lock_);
    if (initialized_) logged_.push_back(std::move(exception));
}

// Returns a copy made under the lock, so the caller can walk it while other threads log.
std::vector<CrashReporter::LoggedException> CrashReporter::Logged() const {
    std::lock_guard guard(lock_);
    return logged_;
}

// Accepted before the start too, unlike exceptions.
void CrashReporter::SetUserId(std::string userId) {
    std::lock_guard guard(lock_);
    userId_ = std::move(userId);
}

std::string CrashReporter::UserId() const {
    std::lock_guard guard(lock_);
    return userId_;
}

void CrashReporter::Reset() {
    std::lock_guard guard(lock_);
    initialized_ = false;
    logged_.clear();
    userId_.clear();
}

}  // namespace engine

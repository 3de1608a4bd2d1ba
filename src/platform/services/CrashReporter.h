#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace engine {

// The crash-reporting service: whether it has started, its log of handled exceptions and its user id.
// This local stand-in keeps every logged exception in memory; a test (or the executable) decides when
// the service counts as started. One per process. Thread-safe.
class CrashReporter {
public:
    // One handled exception as the service records it.
    struct LoggedException {
        std::string typeName;
        std::string message;
    };

    static CrashReporter& Current();

    bool IsInitialized() const;
    void SetInitialized(bool initialized);

    // Records one handled exception; ignored while the service has not started.
    void LogException(LoggedException exception);
    std::vector<LoggedException> Logged() const;

    // The player the reports are filed under; empty until set.
    void SetUserId(std::string userId);
    std::string UserId() const;

    // Not started, nothing logged, no user id.
    void Reset();

private:
    CrashReporter() = default;

    mutable std::mutex lock_;
    bool initialized_ = false;
    std::vector<LoggedException> logged_;
    std::string userId_;
};

}  // namespace engine

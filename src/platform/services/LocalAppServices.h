#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/AppServices.h"

namespace engine {

// The app-services library of this machine. A test scripts the status the dependency check ends with
// (Available unless set) and may hold the checks back until it releases them; each check ends on a
// worker thread of its own (the destructor waits for them). Analytics events and the user id are
// recorded. A check that ends available starts the crash reporter and the local remote configuration.
// A test raises the notifications itself.
class LocalAppServices : public AppServices {
public:
    struct LoggedEvent {
        std::string name;
        std::string parameterName;
        std::string parameterValue;
    };

    LocalAppServices() = default;
    ~LocalAppServices() override;
    LocalAppServices(const LocalAppServices&) = delete;
    LocalAppServices& operator=(const LocalAppServices&) = delete;

    void CheckAndFixDependenciesAsync(DependencyContinuation continuation) override;
    void LogEvent(const std::string& name, const std::string& parameterName,
                  const std::string& parameterValue) override;
    void SetAnalyticsUserId(const std::string& userId) override;

    void SetDependencyStatus(DependencyStatus status);
    // While held, checks wait; releasing ends every waiting check (each on its worker).
    void HoldChecks();
    void ReleaseChecks();
    // Blocks until every check started so far has ended.
    void WaitForChecks();

    std::vector<LoggedEvent> Events() const;
    std::vector<std::string> AnalyticsUserIds() const;

private:
    void EndCheck(DependencyContinuation continuation, DependencyStatus status);
    // The library's crash reporter and remote configuration start with an available check.
    static void StartComponents();

    mutable std::mutex lock_;
    DependencyStatus status_ = DependencyStatus::Available;
    bool held_ = false;
    std::vector<DependencyContinuation> waiting_;
    std::vector<std::thread> workers_;
    std::vector<LoggedEvent> events_;
    std::vector<std::string> userIds_;
};

}  // namespace engine

#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/services/AppServices.h"

namespace Mirelkit {

// Sets the app-services library up once the engine starts it: checks the library's dependencies (the
// check ends on a worker thread, which only marks ServicesState ready; the rest follows on the main
// thread in a later frame): when available, subscribes to push tokens, push messages and dynamic links
// and starts the remote-configuration fetch; otherwise logs one error and the library stays off. Once
// the library is ready, the save loaded and the player known, makes the player id the analytics and
// crash-reporting user id, once per run. The subscriptions end with the component. Main thread only.
class CrashReportingInit : public engine::Component {
public:
    explicit CrashReportingInit(std::shared_ptr<engine::AppServices> services)
        : _services(std::move(services)) {}

    bool userIdSet = false;

protected:
    void OnStart() override;
    void OnFrame(float dt) override;

private:
    struct CheckResult;

    void OnDependencyChecked(engine::DependencyStatus status);
    void Subscribe();
    static void OnTokenReceived(const std::string& token);
    static void OnMessageReceived(const engine::PushMessage& message);
    static void OnDynamicLink(const engine::DynamicLink& link);

    std::shared_ptr<engine::AppServices> _services;
};

}  // namespace Mirelkit

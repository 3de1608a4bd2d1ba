#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "net/account/IDataStatProvider.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/AppServices.h"

namespace Mirelkit {

// The analytics service over the app-services library: events are forwarded once the library is ready
// (ServicesState), dropped before. Its start makes the kept object "CrashReportingInitializer", whose
// component checks the library and sets it up. Main thread only.
class ServicesPlugin : public IDataStatProvider {
public:
    static constexpr const char* kInitializerName = "CrashReportingInitializer";
    static constexpr const char* kTrackeeId = "services";
    static constexpr const char* kEventParameter = "param";

    explicit ServicesPlugin(std::shared_ptr<engine::AppServices> services) : _services(std::move(services)) {}

    void DisposePlugin(const std::string& pluginId) override;
    // Marks the library not ready and makes the initialiser object.
    void Initialize() override;
    // Destroys the initialiser object, which ends its subscriptions.
    void Shutdown() override;
    // Logs `eventId` with "param" = `info` when the library is ready; `secondsInUTC` is not used.
    void TrackEvent(const std::string& eventId, int64_t secondsInUTC, const std::string& info) override;
    std::string GetTrackeeID() override { return kTrackeeId; }
    std::string GetTrackerUrl(const std::string&) override { return ""; }
    std::string GetInviteCode() override { return ""; }
    void SetPartnerParameter(const std::string&, const std::string&) override {}

    float m_LastTimeScale = 1;
    engine::Ref<engine::SceneObject> m_Agent;

private:
    std::shared_ptr<engine::AppServices> _services;
    engine::Ref<engine::SceneObject> _initializer;
};

}  // namespace Mirelkit

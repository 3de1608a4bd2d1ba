#pragma once

#include <cstdint>
#include <string>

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

    explicit ServicesPlugin(engine::AppServices& services) : _services(services) {}

    void DisposePlugin(const std::string& pluginId) override;
    // Marks the library not ready and makes the initialiser object.
    void Initialize() override;
    // Logs `eventId` with "param" = `info` when the library is ready; `secondsInUTC` is not used.
    void TrackEvent(const std::string& eventId, int64_t secondsInUTC, const std::string& info) override;
    std::string GetTrackeeID() override { return kTrackeeId; }
    std::string GetTrackerUrl(const std::string&) override { return ""; }
    std::string GetInviteCode() override { return ""; }
    void SetPartnerParameter(const std::string&, const std::string&) override {}

    float m_LastTimeScale = 1;
    engine::Ref<engine::SceneObject> m_Agent;

private:
    engine::AppServices& _services;
};

}  // namespace Mirelkit

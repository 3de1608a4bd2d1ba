/*
 * Connects the analytics interface to the app-services library: Initialize creates the object
 * whose component does the setup, and TrackEvent consults the shared ready flag.
 */
#include "plugins/services/ServicesPlugin.h"

#include "platform/engine/Lifecycle.h"
#include "plugins/services/CrashReportingInit.h"
#include "plugins/services/ServicesState.h"

namespace Mirelkit {

void ServicesPlugin::DisposePlugin(const std::string&) {
    m_PluginDefine = PluginDefine();
}

void ServicesPlugin::Initialize() {
    // Lowered before the component exists; done afterwards, it could wipe out a check that had
    // already reported ready.
    ServicesState::Instance().Initialized(false);
    _initializer = engine::SceneObject::Create(kInitializerName);
    engine::DontDestroyOnLoad(_initializer);
    _initializer->AddComponent<CrashReportingInit>(_services);
}

void ServicesPlugin::Shutdown() {
    if (_initializer) engine::Destroy(_initializer);
}

void ServicesPlugin::TrackEvent(const std::string& eventId, int64_t, const std::string& info) {
    if (ServicesState::Instance().Initialized()) _services->LogEvent(eventId, kEventParameter, info);
}

}  // namespace Mirelkit

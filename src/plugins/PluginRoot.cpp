/*
 * Starts the plug-in services in sequence and publishes them in the shared root. Initialize marks
 * the root, loads the configuration and runs the steps; Step contains each failure, while
 * ConfiguredStep and HasFactory decide whether a step runs at all. Shutdown undoes this and clears
 * the mark, which is what lets Initialize run again.
 */
#include "plugins/PluginRoot.h"

#include <utility>

#include "analytics/BIManager.h"
#include "framework/text/StringSplit.h"
#include "net/account/Constants.h"
#include "platform/engine/ExceptionText.h"
#include "platform/engine/Log.h"
#include "plugins/ads/AdsEventDispatcher.h"

namespace Mirelkit {

PluginRoot::PluginRoot(SDK& root, Factories factories, ConfigSource config)
    : _root(root), _factories(std::move(factories)), _configSource(std::move(config)) {}

void PluginRoot::Initialize(bool isLowPowerDevice) {
    if (_root.m_Initialized) return;
    // Set before the work starts, so a start with failed steps is not repeated by a second call;
    // Shutdown has to reset the mark first.
    _root.m_Initialized = true;
    try {
        Step("PluginsConfig", [this] { LoadConfig(); });
        InitializeAllServices(isLowPowerDevice);
    } catch (...) {
        engine::Log::Error("exceptions :" + engine::ExceptionText());
    }
}

void PluginRoot::LoadConfig() {
    // Keeps a pointer to the source's object, which must stay alive while steps consult it. If the
    // source throws on a first start, the pointer stays null and ConfiguredStep skips its
    // plug-ins.
    _config = &_configSource();
}

void PluginRoot::InitializeAllServices(bool isLowPowerDevice) {
    if (HasFactory("DeepLink", _factories.deepLink)) Step("DeepLink", _factories.deepLink);
    ConfiguredStep("Services", Constants::Services, _factories.services, [this] {
        // Published before Initialize runs, so a service whose Initialize throws stays in the root
        // and Shutdown still reaches it.
        _root.servicesProvider = _factories.services();
        _root.servicesProvider->Initialize();
    });
    // Must come before the Facebook step, which hands this dispatcher to its factory.
    Step("UserLoginDispatcher", [this] { _root.loginDispatcher = std::make_shared<UserLoginDispatcher>(); });
    ConfiguredStep("Facebook", Constants::FaceBook, _factories.facebook,
                   [this] { _root.loginService = _factories.facebook(_root.loginDispatcher); });
    ConfiguredStep("Attribution", Constants::Attribution, _factories.attribution, [this] {
        _root.dataProvider = _factories.attribution();
        _root.dataProvider->Initialize();
    });
    Step("AdsEventDispatcher", [this] { _root.m_AdsDispather = std::make_shared<AdsEventDispatcher>(); });
    if (HasFactory("广告系统", _factories.adsCore)) {
        Step("广告系统",
             [this, isLowPowerDevice] { _factories.adsCore(_root.m_AdsManager, isLowPowerDevice); });
    }
    Step("GroupLogProvider", [this] { _root.logService = std::make_shared<GroupLogProvider>(); });
    if (HasFactory("IAP", _factories.purchaseManager)) {
        Step("IAP", [this] { _root.iapManager = _factories.purchaseManager(); });
    }
}

template <class Action>
void PluginRoot::Step(const std::string& name, Action&& action) {
    engine::Log::Info("Mirelkit: starting " + name);
    try {
        action();
    } catch (...) {
        engine::Log::Error(name + kFailedReason + engine::ExceptionText());
    }
}

template <class Factory, class Action>
void PluginRoot::ConfiguredStep(const std::string& name, const char* key, const Factory& factory,
                                Action&& action) {
    // The configuration is checked before the factory, so a plug-in that is neither configured nor
    // supplied logs only "not configured".
    if (_config == nullptr || !_config->UsePlugin(key)) {
        engine::Log::Info("Mirelkit: " + name + " not configured");
        return;
    }
    if (HasFactory(name, factory)) Step(name, std::forward<Action>(action));
}

template <class Factory>
bool PluginRoot::HasFactory(const std::string& name, const Factory& factory) {
    if (factory) return true;
    engine::Log::Info("Mirelkit: no factory for " + name + ", not started");
    return false;
}

void PluginRoot::DisposePlugin(const std::string& pluginId) {
    // Unlike Shutdown, this leaves the services published and the root marked as started, so a
    // later Initialize does nothing.
    if (_root.loginService) _root.loginService->DisposePlugin(pluginId);
    if (_root.m_AdsManager && _factories.adsClear) _factories.adsClear(*_root.m_AdsManager);
    if (_root.logService) _root.logService->DisposePlugin(pluginId);
    SDK::FormatDebug("Mirelkit.DisposePlugin ----> {0} is disposed!", pluginId);
}

void PluginRoot::Shutdown() {
    // Needs the live manager, so it runs before the slot is reset below.
    if (_root.m_AdsManager && _factories.adsClear) _factories.adsClear(*_root.m_AdsManager);
    const auto shutDown = [](const auto& service) {
        if (service) service->Shutdown();
    };
    // The shutdown calls all come before the first reset, so the login dispatcher and the other
    // services are still published while each one closes. Services that were never started are
    // null and are passed over.
    shutDown(_root.loginService);
    shutDown(_root.dataProvider);
    shutDown(_root.servicesProvider);
    _root.loginDispatcher.reset();
    _root.loginService.reset();
    _root.dataProvider.reset();
    _root.servicesProvider.reset();
    _root.m_AdsDispather.reset();
    _root.m_AdsManager.reset();
    _root.logService.reset();
    _root.iapManager.reset();
    // Cleared last, once the slots are empty, so the next Initialize fills them anew.
    _root.m_Initialized = false;
}

void PluginRoot::LogMessageReceived(const std::string& message, const std::string& stackTrace,
                                    engine::LogType type) {
    // Ordinary log lines, plain errors included, stop here, so the Error lines that Step writes
    // are not sent as error events by this method.
    if (type != engine::LogType::Exception) return;
    BiEventCommon::ErrorEvent errorEvent;
    errorEvent.set_errmsg(message);
    errorEvent.set_log_type(engine::LogTypeName(type));
    for (const std::string_view line : StringSplit::Split(stackTrace, '\n'))
        errorEvent.add_stacks(std::string(line));
    MirelSDK::BIManager::Instance()->SendErrorEvent(errorEvent);
}

}  // namespace Mirelkit

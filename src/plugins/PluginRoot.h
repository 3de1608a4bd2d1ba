#pragma once

#include <functional>
#include <memory>
#include <string>

#include "net/account/SDK.h"
#include "platform/engine/LogType.h"
#include "plugins/config/PluginsInfoManager.h"

namespace Mirelkit {

// The plug-in root's start: reads the plug-in configuration, then starts the outside services once, in a
// fixed order, and publishes each in the root. Every step is guarded on its own: a failing step logs its
// name, "初始化失败 原因：" and the failure, and the next step still runs. A configuration that cannot be
// read counts as one without records. Each service comes from a factory; an unset factory starts nothing.
// Main thread only.
class PluginRoot {
public:
    static constexpr const char* kFailedReason = "初始化失败 原因：";

    struct Factories {
        // Starts the deep-link listener.
        std::function<void()> deepLink;
        // A new analytics, crash and push service; published, then its Initialize runs.
        std::function<std::shared_ptr<IDataStatProvider>()> services;
        // The social login service, already started, reporting on the dispatcher; published once made.
        std::function<std::shared_ptr<IUserLogin>(std::shared_ptr<UserLoginDispatcher>)> facebook;
        // A new attribution service; published, then its Initialize runs.
        std::function<std::shared_ptr<IDataStatProvider>()> attribution;
        // Puts the ads core in the slot, then initialises it (so a failed start keeps the instance).
        std::function<void(std::shared_ptr<AdsManager>& slot, bool isLowPowerDevice)> adsCore;
        // Clears the ads core's listeners.
        std::function<void(AdsManager&)> adsClear;
        // The store purchase manager.
        std::function<std::shared_ptr<MirelSDK::IAPManager>()> purchaseManager;
    };
    // The plug-in configuration; read on the first call.
    using ConfigSource = std::function<const PluginsInfoManager&()>;

    PluginRoot(SDK& root, Factories factories, ConfigSource config = &PluginsInfoManager::Instance);

    // The one-time start: nothing when the root is already initialised; otherwise marks it, reads the
    // configuration and starts the services. Whatever escapes is logged as "exceptions :" and the failure.
    void Initialize(bool isLowPowerDevice);
    // The eight steps: deep link, services, login dispatcher, Facebook, attribution, the ad dispatcher and
    // the ads core, the log group, the purchase manager.
    void InitializeAllServices(bool isLowPowerDevice);
    void LoadConfig();
    // Disposes the login service, clears the ads core's listeners, disposes the log group.
    void DisposePlugin(const std::string& pluginId);
    // The end of a client run: clears the ads core's listeners, shuts the login, attribution and services
    // providers down (their kept objects go), drops every published service and marks the
    // root not started, so that the next Initialize starts the services again over the platform's current
    // ones instead of keeping services over the ones of the run that ended.
    void Shutdown();

    // An engine log message of type Exception becomes one analytics error event whose stack entries are
    // the trace's lines (empty lines kept); other types are ignored.
    static void LogMessageReceived(const std::string& message, const std::string& stackTrace,
                                   engine::LogType type);

private:
    // Runs the step; a failure is logged as name + kFailedReason + its text.
    template <class Action>
    void Step(const std::string& name, Action&& action);
    // The step, when its record is configured and its factory set.
    template <class Factory, class Action>
    void ConfiguredStep(const std::string& name, const char* key, const Factory& factory, Action&& action);
    // False, with the debug line, when the factory is unset.
    template <class Factory>
    static bool HasFactory(const std::string& name, const Factory& factory);

    SDK& _root;
    Factories _factories;
    ConfigSource _configSource;
    const PluginsInfoManager* _config = nullptr;
};

}  // namespace Mirelkit

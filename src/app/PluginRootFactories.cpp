/*
 * Builds the table of factories from which the plug-in root gets its services, and hands the
 * root's start to the SDK start-up as a hook. Install only stores a lambda, so no service is
 * created until that hook runs. The hook and Shutdown each wrap the shared SDK instance in a
 * temporary PluginRoot with a freshly made table, so whatever must last from start to shutdown has
 * to live outside that temporary.
 */
#include "app/PluginRootFactories.h"

#include <memory>

#include "app/SDKManagerPack.h"
#include "assets/settings/ConfigurationController.h"
#include "monetisation/iap/IAPManager.h"
#include "net/account/FacebookSDKPlugin.h"
#include "plugins/ads/AdsManager.h"
#include "plugins/attribution/AttributionPlugin.h"
#include "plugins/deeplink/DeepLinkPlugin.h"
#include "plugins/services/ServicesPlugin.h"

Mirelkit::PluginRoot::Factories PluginRootFactories::Make() {
    Mirelkit::PluginRoot::Factories factories;
    factories.deepLink = [] { Mirelkit::DeepLinkPlugin::Instance().Init(); };
    factories.services = [] {
        return std::make_shared<Mirelkit::ServicesPlugin>(engine::AppServices::Shared());
    };
    factories.facebook = [](std::shared_ptr<Mirelkit::UserLoginDispatcher> dispatcher) {
        auto plugin = std::make_shared<Mirelkit::FacebookSDKPlugin>(std::move(dispatcher),
                                                                    engine::FacebookClient::Shared());
        plugin->Initialize();
        return plugin;
    };
    // The tracker address is read when this factory runs, not when the table is made.
    factories.attribution = [] {
        return std::make_shared<Mirelkit::AttributionPlugin>(
            Mirelkit::PluginsInfoManager::Instance(), engine::AttributionClient::Shared(),
            ConfigurationController::Instance().AttributionTrackerUrl);
    };
    // The slot is filled before Initialize, so code reached from there already finds the ads core
    // in it.
    factories.adsCore = [](std::shared_ptr<Mirelkit::AdsManager>& slot, bool isLowPowerDevice) {
        slot = Mirelkit::AdsManager::Instance();
        slot->Initialize(isLowPowerDevice);
    };
    factories.adsClear = [](Mirelkit::AdsManager& core) { core.Clear(); };
    factories.purchaseManager = [] { return MirelSDK::IAPManager::Create(); };
    return factories;
}

void PluginRootFactories::Shutdown() {
    // The root shuts down first, while the deep-link and ads instances are still in place; the ads
    // instance is forgotten last.
    Mirelkit::PluginRoot(Mirelkit::SDK::GetInstance(), Make()).Shutdown();
    Mirelkit::DeepLinkPlugin::Instance().Shutdown();
    Mirelkit::AdsManager::ForgetInstance();
}

void PluginRootFactories::Install() {
    SDKManagerPack::SetPluginRootStart([](bool isLowPowerDevice) {
        Mirelkit::PluginRoot(Mirelkit::SDK::GetInstance(), Make()).Initialize(isLowPowerDevice);
    });
}

#include "app/PluginRootFactories.h"

#include <memory>

#include "app/SDKManagerPack.h"
#include "monetisation/iap/IAPManager.h"
#include "net/account/FacebookUserLogin.h"
#include "plugins/ads/AdsManager.h"

Mirelkit::PluginRoot::Factories PluginRootFactories::Make() {
    Mirelkit::PluginRoot::Factories factories;
    factories.facebook = [](std::shared_ptr<Mirelkit::UserLoginDispatcher> dispatcher) {
        return std::make_shared<Mirelkit::FacebookUserLogin>(std::move(dispatcher));
    };
    factories.adsCore = [](std::shared_ptr<Mirelkit::AdsManager>& slot, bool isLowPowerDevice) {
        slot = Mirelkit::AdsManager::Instance();
        slot->Initialize(isLowPowerDevice);
    };
    factories.adsClear = [](Mirelkit::AdsManager& core) { core.Clear(); };
    factories.purchaseManager = [] { return MirelSDK::IAPManager::Create(); };
    return factories;
}

void PluginRootFactories::Install() {
    SDKManagerPack::SetPluginRootStart([](bool isLowPowerDevice) {
        Mirelkit::PluginRoot(Mirelkit::SDK::GetInstance(), Make()).Initialize(isLowPowerDevice);
    });
}

#include "app/PluginRootFactories.h"

#include <memory>

#include "app/SDKManagerPack.h"
#include "net/account/FacebookUserLogin.h"

Mirelkit::PluginRoot::Factories PluginRootFactories::Make() {
    Mirelkit::PluginRoot::Factories factories;
    factories.facebook = [](std::shared_ptr<Mirelkit::UserLoginDispatcher> dispatcher) {
        return std::make_shared<Mirelkit::FacebookUserLogin>(std::move(dispatcher));
    };
    return factories;
}

void PluginRootFactories::Install() {
    SDKManagerPack::SetPluginRootStart([](bool isLowPowerDevice) {
        Mirelkit::PluginRoot(Mirelkit::SDK::GetInstance(), Make()).Initialize(isLowPowerDevice);
    });
}

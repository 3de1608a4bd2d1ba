#pragma once

#include "plugins/PluginRoot.h"

// The services the client's plug-in root starts: deep links, app services, the Facebook login plug-in,
// attribution and the ads core; the others come with their plug-ins.
class PluginRootFactories {
public:
    static Mirelkit::PluginRoot::Factories Make();

    // Makes the start of the plug-in root the SDK start-up's hook.
    static void Install();
    // At the end of a client run: the plug-in root and the process's ads core let go of the services over
    // the run's platform, so a later start in the same process starts them afresh.
    static void Shutdown();
};

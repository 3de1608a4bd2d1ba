#pragma once

#include "plugins/PluginRoot.h"

// The services the client's plug-in root starts: deep links, app services, the Facebook login plug-in,
// attribution and the ads core; the others come with their plug-ins.
class PluginRootFactories {
public:
    static Mirelkit::PluginRoot::Factories Make();

    // Makes the start of the plug-in root the SDK start-up's hook.
    static void Install();
};

#pragma once

#include <string>

#include "net/account/PluginDefine.h"

namespace Mirelkit {

// Base of every service the plug-in root starts.
class IServiceProvider {
public:
    virtual ~IServiceProvider() = default;

    virtual void DisposePlugin(const std::string& pluginId) = 0;
    // At the end of a run: lets go of what the start made outside the service (kept scene objects), so
    // a later start in the same process makes them once.
    virtual void Shutdown() {}

    PluginDefine m_PluginDefine;
};

}  // namespace Mirelkit

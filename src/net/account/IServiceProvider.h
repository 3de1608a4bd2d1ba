#pragma once

#include <string>

#include "net/account/PluginDefine.h"

namespace Mirelkit {

// Base of every service the plug-in root starts.
class IServiceProvider {
public:
    virtual ~IServiceProvider() = default;

    virtual void DisposePlugin(const std::string& pluginId) = 0;

    PluginDefine m_PluginDefine;
};

}  // namespace Mirelkit

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "net/account/IServiceProvider.h"

namespace Mirelkit {

// An ordered group of services, each listed once.
class GroupServiceProvider : public IServiceProvider {
public:
    // Appends unless null or already listed.
    void AddService(const std::shared_ptr<IServiceProvider>& provider);
    // Disposes and removes the members from the last to the first; the group ends empty.
    void DisposePlugin(const std::string& pluginId) override;
    // "{\n", one "\tpluginId:…, pluginType:…, version:…\n" line per member, "}\n".
    std::string ToString() const;

    std::vector<std::shared_ptr<IServiceProvider>> m_AllService;
};

}  // namespace Mirelkit

#pragma once

#include <string>
#include <vector>

#include "platform/json/MemberTable.h"

namespace Mirelkit {

// One plug-in of the description record below; services are Constants' service kinds.
struct PluginJsonConfig {
    std::string id;
    std::string className;
    std::vector<int> services;
    std::string appId;

    static const engine::json::MemberTable<PluginJsonConfig>& Members();
};

// A description of the managed and native plug-ins. Carried: nothing fills or reads it.
struct SDKJsonConfig {
    std::vector<PluginJsonConfig> managed;
    std::vector<PluginJsonConfig> native;

    static const engine::json::MemberTable<SDKJsonConfig>& Members();
};

}  // namespace Mirelkit

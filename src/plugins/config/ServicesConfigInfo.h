#pragma once

#include "net/account/Constants.h"
#include "platform/json/MemberTable.h"
#include "plugins/config/PluginsInfoBase.h"

namespace Mirelkit {

// The "Services" record of the plug-in configuration.
struct ServicesConfigInfo : PluginRecord<ServicesConfigInfo, PluginsInfoBase> {
    static constexpr const char* kKey = Constants::Services;

    static const engine::json::MemberTable<ServicesConfigInfo>& Members();
};

}  // namespace Mirelkit

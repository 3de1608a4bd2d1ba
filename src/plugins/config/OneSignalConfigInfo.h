#pragma once

#include <string>

#include "net/account/Constants.h"
#include "platform/json/MemberTable.h"
#include "plugins/config/PluginsInfoBase.h"

namespace Mirelkit {

// The "OneSignal" record of the plug-in configuration.
struct OneSignalConfigInfo : PluginRecord<OneSignalConfigInfo, PluginsInfoBase> {
    static constexpr const char* kKey = Constants::OneSignal;

    std::string appID;

    static const engine::json::MemberTable<OneSignalConfigInfo>& Members();
};

}  // namespace Mirelkit

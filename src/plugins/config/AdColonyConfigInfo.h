/*
 * Extends the common ad settings with an app id and a zone id per platform; PluginRecord presets
 * pluginName from kKey and writes the record through Members().
 */
#pragma once

#include <string>

#include "net/account/Constants.h"
#include "platform/json/MemberTable.h"
#include "plugins/config/AdsPluginInfoBase.h"

namespace Mirelkit {

// The "AdColony" record of the plug-in configuration.
struct AdColonyConfigInfo : PluginRecord<AdColonyConfigInfo, AdsPluginInfoBase> {
    static constexpr const char* kKey = Constants::AdColony;

    std::string iOSAppID;
    std::string iOSZoneID;
    std::string AndroidAppID;
    std::string AndroidZoneID;

    static const engine::json::MemberTable<AdColonyConfigInfo>& Members();
};

}  // namespace Mirelkit

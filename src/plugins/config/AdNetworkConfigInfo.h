#pragma once

#include <string>

#include "net/account/Constants.h"
#include "platform/json/MemberTable.h"
#include "plugins/config/AdsPluginInfoBase.h"

namespace Mirelkit {

// The "AdNetwork" record of the plug-in configuration.
struct AdNetworkConfigInfo : PluginRecord<AdNetworkConfigInfo, AdsPluginInfoBase> {
    static constexpr const char* kKey = Constants::AdNetwork;

    std::string SDKKey;

    static const engine::json::MemberTable<AdNetworkConfigInfo>& Members();
};

}  // namespace Mirelkit

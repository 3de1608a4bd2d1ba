/*
 * Adds one SDK key, with no split by platform, to the common ad settings; Members() must name a
 * field for it to be read or written.
 */
#pragma once

#include <string>

#include "net/account/Constants.h"
#include "platform/json/MemberTable.h"
#include "plugins/config/AdsPluginInfoBase.h"

namespace Mirelkit {

// The "MediationNetwork" record of the plug-in configuration.
struct MediationNetworkConfigInfo : PluginRecord<MediationNetworkConfigInfo, AdsPluginInfoBase> {
    static constexpr const char* kKey = Constants::MediationNetwork;

    std::string SDKKey;

    static const engine::json::MemberTable<MediationNetworkConfigInfo>& Members();
};

}  // namespace Mirelkit

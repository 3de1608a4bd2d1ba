/*
 * Carries one app id per platform on top of the inherited weights and placements; the strings stay
 * empty until a read or a caller fills them.
 */
#pragma once

#include <string>

#include "net/account/Constants.h"
#include "platform/json/MemberTable.h"
#include "plugins/config/AdsPluginInfoBase.h"

namespace Mirelkit {

// The "EngineAds" record of the plug-in configuration.
struct EngineAdsConfigInfo : PluginRecord<EngineAdsConfigInfo, AdsPluginInfoBase> {
    static constexpr const char* kKey = Constants::EngineAds;

    std::string iOSAppID;
    std::string AndroidAppID;

    static const engine::json::MemberTable<EngineAdsConfigInfo>& Members();
};

}  // namespace Mirelkit

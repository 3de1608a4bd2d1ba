/*
 * Extends the common ad settings with an app id and an app secret per platform and a switch for
 * each of two ad kinds.
 */
#pragma once

#include <string>

#include "net/account/Constants.h"
#include "platform/json/MemberTable.h"
#include "plugins/config/AdsPluginInfoBase.h"

namespace Mirelkit {

// The "Chartboost" record of the plug-in configuration.
struct ChartboostConfigInfo : PluginRecord<ChartboostConfigInfo, AdsPluginInfoBase> {
    static constexpr const char* kKey = Constants::Chartboost;

    std::string iOSAppID;
    std::string iOSAppSecret;
    std::string AndroidAppID;
    std::string AndroidAppSecret;
    // Both flags start false, so a new record has them off until they are set.
    bool supportRewardVideo = false;
    bool supportInterstitial = false;

    static const engine::json::MemberTable<ChartboostConfigInfo>& Members();
};

}  // namespace Mirelkit

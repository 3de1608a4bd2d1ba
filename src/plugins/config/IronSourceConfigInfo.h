/*
 * Pairs the common ad settings with an app key for each platform; kKey serves both as the preset
 * pluginName and as the key the record is read under.
 */
#pragma once

#include <string>

#include "net/account/Constants.h"
#include "platform/json/MemberTable.h"
#include "plugins/config/AdsPluginInfoBase.h"

namespace Mirelkit {

// The "IronSource" record of the plug-in configuration.
struct IronSourceConfigInfo : PluginRecord<IronSourceConfigInfo, AdsPluginInfoBase> {
    static constexpr const char* kKey = Constants::IronSource;

    std::string iOSAppKey;
    std::string AndroidAppKey;

    static const engine::json::MemberTable<IronSourceConfigInfo>& Members();
};

}  // namespace Mirelkit

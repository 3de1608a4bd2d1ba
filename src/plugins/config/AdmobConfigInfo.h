/*
 * Adds one app id per platform to the common ad settings; a new field here reaches JSON only when
 * Members() lists it too.
 */
#pragma once

#include <string>

#include "net/account/Constants.h"
#include "platform/json/MemberTable.h"
#include "plugins/config/AdsPluginInfoBase.h"

namespace Mirelkit {

// The "Admob" record of the plug-in configuration.
struct AdmobConfigInfo : PluginRecord<AdmobConfigInfo, AdsPluginInfoBase> {
    static constexpr const char* kKey = Constants::Admob;

    std::string iOSAppID;
    std::string AndroidAppID;

    static const engine::json::MemberTable<AdmobConfigInfo>& Members();
};

}  // namespace Mirelkit

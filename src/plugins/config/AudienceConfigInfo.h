#pragma once

#include "net/account/Constants.h"
#include "platform/json/MemberTable.h"
#include "plugins/config/AdsPluginInfoBase.h"

namespace Mirelkit {

// The "AudienceNetWork" record of the plug-in configuration.
struct AudienceConfigInfo : PluginRecord<AudienceConfigInfo, AdsPluginInfoBase> {
    static constexpr const char* kKey = Constants::AudienceNetWork;

    static const engine::json::MemberTable<AudienceConfigInfo>& Members();
};

}  // namespace Mirelkit

#pragma once

#include <string>

#include "net/account/Constants.h"
#include "platform/json/MemberTable.h"
#include "plugins/config/PluginsInfoBase.h"

namespace Mirelkit {

// The "FaceBook" record of the plug-in configuration.
struct FacebookConfigInfo : PluginRecord<FacebookConfigInfo, PluginsInfoBase> {
    static constexpr const char* kKey = Constants::FaceBook;

    std::string AppID;

    static const engine::json::MemberTable<FacebookConfigInfo>& Members();
};

}  // namespace Mirelkit

#pragma once

#include <string>
#include <vector>

#include "net/account/Constants.h"
#include "platform/json/MemberTable.h"
#include "plugins/config/KVPair.h"
#include "plugins/config/PluginsInfoBase.h"

namespace Mirelkit {

// The "Attribution" record of the plug-in configuration: the app token, the attribution service's event
// tokens by event name and its tracker tokens by tracker name. The tokens are secrets: never log them.
struct AttributionConfigInfo : PluginRecord<AttributionConfigInfo> {
    static constexpr const char* kKey = Constants::Attribution;

    // The value of the first events pair whose key equals `key` (ordinal), else "".
    std::string GetValue(const std::string& key) const;
    // The same over trackers.
    std::string GetTrackerToken(const std::string& name) const;

    std::string appToken;
    std::vector<KVPair> events;
    std::vector<KVPair> trackers;

    static const engine::json::MemberTable<AttributionConfigInfo>& Members();
};

}  // namespace Mirelkit

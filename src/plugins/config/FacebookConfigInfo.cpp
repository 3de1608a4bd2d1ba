/*
 * Starts from the base members, not the ad ones, so the table holds just pluginName and AppID.
 */
#include "plugins/config/FacebookConfigInfo.h"

namespace Mirelkit {

const engine::json::MemberTable<FacebookConfigInfo>& FacebookConfigInfo::Members() {
    static const engine::json::MemberTable<FacebookConfigInfo> table(
        Joined(BaseMembers<FacebookConfigInfo>(), {{"AppID", &FacebookConfigInfo::AppID}}));
    return table;
}

}  // namespace Mirelkit

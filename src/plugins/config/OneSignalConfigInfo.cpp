/*
 * Joins appID to the base members alone, so this record carries no ad weights or placements in
 * JSON.
 */
#include "plugins/config/OneSignalConfigInfo.h"

namespace Mirelkit {

const engine::json::MemberTable<OneSignalConfigInfo>& OneSignalConfigInfo::Members() {
    static const engine::json::MemberTable<OneSignalConfigInfo> table(
        Joined(BaseMembers<OneSignalConfigInfo>(), {{"appID", &OneSignalConfigInfo::appID}}));
    return table;
}

}  // namespace Mirelkit

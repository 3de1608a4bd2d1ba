/*
 * Adds no members of its own, so its table is the shared ad members alone.
 */
#include "plugins/config/AudienceConfigInfo.h"

namespace Mirelkit {

const engine::json::MemberTable<AudienceConfigInfo>& AudienceConfigInfo::Members() {
    static const engine::json::MemberTable<AudienceConfigInfo> table(AdsMembers<AudienceConfigInfo>());
    return table;
}

}  // namespace Mirelkit

/*
 * Gives the record its JSON table, made on the first call: the shared ad members and then the
 * single SDKKey.
 */
#include "plugins/config/MediationNetworkConfigInfo.h"

namespace Mirelkit {

const engine::json::MemberTable<MediationNetworkConfigInfo>& MediationNetworkConfigInfo::Members() {
    static const engine::json::MemberTable<MediationNetworkConfigInfo> table(
        Joined(AdsMembers<MediationNetworkConfigInfo>(), {{"SDKKey", &MediationNetworkConfigInfo::SDKKey}}));
    return table;
}

}  // namespace Mirelkit

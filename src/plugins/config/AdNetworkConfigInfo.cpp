/*
 * Maps the record's JSON members for both reading and writing, the shared ad members first, then
 * SDKKey.
 */
#include "plugins/config/AdNetworkConfigInfo.h"

namespace Mirelkit {

const engine::json::MemberTable<AdNetworkConfigInfo>& AdNetworkConfigInfo::Members() {
    static const engine::json::MemberTable<AdNetworkConfigInfo> table(
        Joined(AdsMembers<AdNetworkConfigInfo>(), {{"SDKKey", &AdNetworkConfigInfo::SDKKey}}));
    return table;
}

}  // namespace Mirelkit

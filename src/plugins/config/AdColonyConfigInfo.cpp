/*
 * Builds, on first use, the one member table through which this record is read from and written to
 * JSON: the plug-in name, then the shared ad members, then the four ids.
 */
#include "plugins/config/AdColonyConfigInfo.h"

namespace Mirelkit {

const engine::json::MemberTable<AdColonyConfigInfo>& AdColonyConfigInfo::Members() {
    static const engine::json::MemberTable<AdColonyConfigInfo> table(
        Joined(AdsMembers<AdColonyConfigInfo>(), {{"iOSAppID", &AdColonyConfigInfo::iOSAppID},
                                                  {"iOSZoneID", &AdColonyConfigInfo::iOSZoneID},
                                                  {"AndroidAppID", &AdColonyConfigInfo::AndroidAppID},
                                                  {"AndroidZoneID", &AdColonyConfigInfo::AndroidZoneID}}));
    return table;
}

}  // namespace Mirelkit

/*
 * Ties the ids, the secrets and the two support flags to their JSON names, after the shared ad
 * members.
 */
#include "plugins/config/ChartboostConfigInfo.h"

namespace Mirelkit {

const engine::json::MemberTable<ChartboostConfigInfo>& ChartboostConfigInfo::Members() {
    // Built on the first call and kept for the process, so later reads and writes share one table.
    static const engine::json::MemberTable<ChartboostConfigInfo> table(
        Joined(AdsMembers<ChartboostConfigInfo>(),
               {{"iOSAppID", &ChartboostConfigInfo::iOSAppID},
                {"iOSAppSecret", &ChartboostConfigInfo::iOSAppSecret},
                {"AndroidAppID", &ChartboostConfigInfo::AndroidAppID},
                {"AndroidAppSecret", &ChartboostConfigInfo::AndroidAppSecret},
                {"supportRewardVideo", &ChartboostConfigInfo::supportRewardVideo},
                {"supportInterstitial", &ChartboostConfigInfo::supportInterstitial}}));
    return table;
}

}  // namespace Mirelkit

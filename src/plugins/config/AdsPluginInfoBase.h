#pragma once

#include <vector>

#include "plugins/config/KVPair.h"
#include "plugins/config/PluginsInfoBase.h"

namespace Mirelkit {

// Base of the ad-network records: the network's weights and its ad units with their eCPM floors (unit id
// as key, floor as decimal text as value).
struct AdsPluginInfoBase : PluginsInfoBase {
    // For rewarded ads; only values above 0 count.
    int adsWeight = 0;
    int interstitialWeight = 0;
    std::vector<KVPair> iOSInterstitialPlacementsWithEcpmFloor;
    std::vector<KVPair> AndroidInterstitialPlacementsWithEcpmFloor;
    std::vector<KVPair> iOSRewardedPlacementsWithEcpmFloor;
    std::vector<KVPair> AndroidRewardedPlacementsWithEcpmFloor;

    // The base members, then these, for record type T's table.
    template <class T>
    static std::vector<engine::json::Member<T>> AdsMembers() {
        return Joined(
            BaseMembers<T>(),
            {{"adsWeight", &T::adsWeight},
             {"interstitialWeight", &T::interstitialWeight},
             {"iOSInterstitialPlacementsWithEcpmFloor", &T::iOSInterstitialPlacementsWithEcpmFloor},
             {"AndroidInterstitialPlacementsWithEcpmFloor", &T::AndroidInterstitialPlacementsWithEcpmFloor},
             {"iOSRewardedPlacementsWithEcpmFloor", &T::iOSRewardedPlacementsWithEcpmFloor},
             {"AndroidRewardedPlacementsWithEcpmFloor", &T::AndroidRewardedPlacementsWithEcpmFloor}});
    }
};

}  // namespace Mirelkit

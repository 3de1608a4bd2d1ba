#pragma once

#include <vector>

#include "net/account/GroupServiceProvider.h"
#include "plugins/ads/IAdsProvider.h"

namespace Mirelkit {

// A group of ad providers seen as one; members that are not ad providers are passed over.
class GroupAdsProvider : public GroupServiceProvider {
public:
    // True at the first member that starts the unit.
    bool PlayAds(const AdsUnitPtr& unit);
    // True when any member is ready.
    bool IsAdsReady(const AdsUnitPtr& unit);
    // Asks every member; their lists are joined.
    std::vector<AdsUnitPtr> PreloadAds();

private:
    template <class Visit>
    void ForEachAdsProvider(Visit&& visit);
};

}  // namespace Mirelkit

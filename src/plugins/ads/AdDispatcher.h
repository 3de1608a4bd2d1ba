#pragma once

#include <vector>

#include "plugins/ads/AdsUnitDefine.h"

namespace Mirelkit {

// The order in which ready units are played: highest eCPM floor first, then highest weight; units equal
// in both have no defined order.
class AdDispatcher {
public:
    static void SortAdUnits(std::vector<AdsUnitPtr>& list);
    // The first unit of the sorted list (null for an empty one), taken out of it when asked.
    static AdsUnitPtr PickAdsUnitDefine(std::vector<AdsUnitPtr>& list, bool removeOriginAdsUnit);
};

}  // namespace Mirelkit

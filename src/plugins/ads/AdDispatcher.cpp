/*
 * Orders the caller's list in place and hands out its front unit.
 */
#include "plugins/ads/AdDispatcher.h"

#include <algorithm>

namespace Mirelkit {

void AdDispatcher::SortAdUnits(std::vector<AdsUnitPtr>& list) {
    if (list.size() < 2) return;
    // The comparator dereferences both entries, so none may be null. Floor/weight pairs 2/1,
    // 1.5/9, 2/5 become 2/5, 2/1, 1.5/9.
    std::sort(list.begin(), list.end(), [](const AdsUnitPtr& a, const AdsUnitPtr& b) {
        if (a->m_EcpmFloor != b->m_EcpmFloor) return a->m_EcpmFloor > b->m_EcpmFloor;
        return a->m_Weight > b->m_Weight;
    });
}

AdsUnitPtr AdDispatcher::PickAdsUnitDefine(std::vector<AdsUnitPtr>& list, bool removeOriginAdsUnit) {
    if (list.empty()) return nullptr;
    SortAdUnits(list);
    AdsUnitPtr first = list.front();
    if (removeOriginAdsUnit) list.erase(list.begin());
    return first;
}

}  // namespace Mirelkit

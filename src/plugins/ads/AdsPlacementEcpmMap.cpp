/*
 * Keeps the latest floor put for a placement, so a repeated Put overwrites, and looks up with find
 * so that asking for an unknown placement adds no entry.
 */
#include "plugins/ads/AdsPlacementEcpmMap.h"

namespace Mirelkit {

AdsPlacementEcpmMap& AdsPlacementEcpmMap::Instance() {
    static AdsPlacementEcpmMap instance;
    return instance;
}

void AdsPlacementEcpmMap::Put(const std::string& placement, float ecpm) {
    if (placement == "0") return;
    m_PlacementEcpmMap[placement] = ecpm;
}

float AdsPlacementEcpmMap::GetEcpmFloor(const std::string& placement) const {
    const auto found = m_PlacementEcpmMap.find(placement);
    return found == m_PlacementEcpmMap.end() ? 0 : found->second;
}

}  // namespace Mirelkit

#pragma once

#include <memory>
#include <string>

#include "plugins/ads/AdUnit.h"

namespace Mirelkit {

// A placement with its eCPM floor and the unit that serves it.
struct AdPlacement {
    std::string m_PlacementId;
    float m_EcpmFloor = 0;
    std::shared_ptr<AdUnit> m_AdUnit;
};

}  // namespace Mirelkit

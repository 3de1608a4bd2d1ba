#pragma once

#include <memory>

#include "assets/deco/AssetData.h"

// Orders cache records by the time their last handle released them, earliest first. A strict weak
// ordering: records released at the same time compare equal, so a stable sort keeps their cache order.
struct ByLastUsingTime {
    bool operator()(const std::shared_ptr<AssetData>& first, const std::shared_ptr<AssetData>& second) const {
        return first->lastUsingTime < second->lastUsingTime;
    }
};

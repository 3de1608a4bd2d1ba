#pragma once

#include <string>
#include <unordered_map>

namespace Mirelkit {

// A process-wide map of placement id to eCPM floor. Main thread only.
class AdsPlacementEcpmMap {
public:
    static AdsPlacementEcpmMap& Instance();

    // The placement "0" is ignored.
    void Put(const std::string& placement, float ecpm);
    // 0 for an empty placement or one not in the map.
    float GetEcpmFloor(const std::string& placement) const;

private:
    std::unordered_map<std::string, float> m_PlacementEcpmMap;
};

}  // namespace Mirelkit

#pragma once

#include <string>
#include <unordered_map>

#include "analytics/schema/home/home_bi.pb.h"
#include "platform/engine/TypeName.h"

namespace BISystem {

// The analytics position of the screen now on top: the top window of the searched layers (None,
// Normal, Email, TipsHasGuide) looked up by name in a fixed map. No top window gives
// GAME_POSITION_ONGOING_LIST, an unmapped one GAME_POSITION_NONE; the design show window tells its own
// design (VIEW_SELF) from another player's (VIEW_OTHER) when its page says so. Main thread only.
class BIGamePositionSearcher {
public:
    static BIGamePositionSearcher& Instance();

    BiEventHome::GamePosition GetPosition() const;

    int BanLayerMask() const { return _banLayerMask; }

private:
    BIGamePositionSearcher();
    void Init();

    std::unordered_map<std::string, BiEventHome::GamePosition> _name2GamePosition;
    int _banLayerMask = 0;
};

ENGINE_TYPE_NAME(BIGamePositionSearcher, "BISystem.BIGamePositionSearcher")

}  // namespace BISystem

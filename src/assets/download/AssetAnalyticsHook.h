#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "analytics/schema/home/home_bi.pb.h"

// The analytics game-event call of the asset code (BIGameEvent.SetData). The analytics layer fills it at
// start-up; until then a call does nothing.
class AssetAnalyticsHook {
public:
    using GameEventType = BiEventHome::GameEventType;
    using GamePosition = BiEventHome::GamePosition;
    using SetDataFunction =
        std::function<void(GameEventType gameEventType, GamePosition gamePosition, const std::string& status,
                           const std::string& data1, const std::string& data2, const std::string& data3,
                           uint64_t duration, bool isAuto)>;

    static void Install(SetDataFunction setData);

    static void SetData(GameEventType gameEventType, GamePosition gamePosition, const std::string& status,
                        const std::string& data1, const std::string& data2, const std::string& data3,
                        uint64_t duration, bool isAuto);

private:
    static inline SetDataFunction s_setData;
};

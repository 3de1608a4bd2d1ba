#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "analytics/BIBase.h"

class Goods;  // the catalogue entry of the game layer; only passed through

// Reports game events: funnel steps, prompts and their answers, opened screens and features. The
// download events (111 to 113) are dropped. Main thread only.
class BIGameEvent : public BIBase {
public:
    static void SetData(BiEventHome::GameEventType gameEventType, BiEventHome::GamePosition gamePosition,
                        const std::string& status, const std::string& data1, const std::string& data2,
                        const std::string& data3, uint64_t duration, bool isAuto);
    // When the commit-result panel is made: the second panel of a player's life reports its event.
    static void BiPopCongrats();
    // When a decor purchase succeeds: notes the first purchase in the save; reports nothing.
    static void SetFirstBuyBi(BiEventHome::GamePosition gamePosition, const std::shared_ptr<Goods>& goods,
                              int32_t nodeId);

    // Lets the asset code's game events reach SetData.
    static void InstallAssetHook();
};

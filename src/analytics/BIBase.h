#pragma once

#include <cstdint>
#include <string>

#include "analytics/schema/home/home_bi.pb.h"

// Base of the game's analytics builders: the one shared event they fill, its game header, the queueing,
// and the look-ups callers use to fill event fields. All static; main thread only.
class BIBase {
public:
    // Fills the game header of the shared event and queues it. The names are for diagnostics only.
    static void CommitBI(const std::string& biLogName, int32_t biId, const std::string& biTypeName);
    // Puts a new game header, read from the game state now, into the shared event.
    static void SetDataBICommon();

    static BiEventHome::FurnitureType GetFunitureType(int32_t typeId);
    // NONE for an item the catalogue lacks.
    static BiEventHome::FurnitureType FunitureTypeByItemId(int32_t itemId);
    // Energy, cash and gem for 1001, 1002, 1003; decor for every other id.
    static BiEventHome::Item GetBiItemType(int32_t itemId);
    // "mandatory", "optional", or empty.
    static std::string GetNodeType(int32_t nodeId);
    // How often the room was entered, from the save; 0 when never.
    static int32_t GetRoomEnterIndex(int32_t roomId);

protected:
    static BiEventHome& biEventHome();
};

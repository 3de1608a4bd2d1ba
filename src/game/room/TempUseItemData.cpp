/*
 * Counts uses per item id in one map, where a missing entry reads as 0.
 */
#include "game/room/TempUseItemData.h"

#include <algorithm>

TempUseItemData& TempUseItemData::Instance() {
    static TempUseItemData instance;
    return instance;
}

int32_t TempUseItemData::AddCount(int32_t itemId, int32_t useCount) {
    // A new id starts at 0 before the addition.
    return _tempUse[itemId] += useCount;
}

int32_t TempUseItemData::RemoveCount(int32_t itemId, int32_t useCount) {
    const auto found = _tempUse.find(itemId);
    if (found == _tempUse.end()) return 0;
    // Removing 3 from a count of 2 leaves 0, not -1.
    found->second = std::max(0, found->second - useCount);
    return found->second;
}

int32_t TempUseItemData::GetCount(int32_t itemId) const {
    const auto found = _tempUse.find(itemId);
    return found == _tempUse.end() ? 0 : found->second;
}

#pragma once

#include <cstdint>
#include <unordered_map>

// How many placements of each item id in the room being decorated draw on owned units. The decorating
// screen resets it when it closes; unloading a room does not. Lives for the whole run. Main thread only.
class TempUseItemData {
public:
    static TempUseItemData& Instance();

    // The new count; creates the entry.
    int32_t AddCount(int32_t itemId, int32_t useCount);
    // The new count, never below 0 (the entry stays); 0 without creating an entry when there is none.
    int32_t RemoveCount(int32_t itemId, int32_t useCount);
    void ClearCount(int32_t itemId) { _tempUse.erase(itemId); }
    // 0 when absent.
    int32_t GetCount(int32_t itemId) const;
    void Reset() { _tempUse.clear(); }

private:
    std::unordered_map<int32_t, int32_t> _tempUse;
};

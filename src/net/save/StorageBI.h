/*
 * Keeps analytics progress as a save record: three plain values that change through setters and
 * three containers that callers edit in place. Both routes end in a change report that asks for a
 * save in the next frame. The table in StorageBI.cpp ties each field to its JSON name, so a new
 * field needs a row there to be saved and loaded.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "net/save/StorageDictionary.h"
#include "net/save/StorageList.h"
#include "net/save/StorageRecord.h"

// Analytics counters of the save. Every setter marks and forces; the three containers force too.
class StorageBI : public MirelSDK::StorageRecord<StorageBI> {
public:
    // Key of this record in the save document; under another text, the member in existing saves
    // would be ignored as unknown.
    static constexpr const char* kTypeName = "StorageBI";

    bool NotFirstBuy() const { return notFirstBuy; }
    void NotFirstBuy(bool value) { Assign(notFirstBuy, value, OnChange::MarkAndForce); }
    int32_t AddItemIndex() const { return addItemIndex; }
    void AddItemIndex(int32_t value) { Assign(addItemIndex, value, OnChange::MarkAndForce); }
    int32_t CongratsUiIndex() const { return congratsUiIndex; }
    void CongratsUiIndex(int32_t value) { Assign(congratsUiIndex, value, OnChange::MarkAndForce); }
    const MirelSDK::StorageDictionary<std::string, int32_t>& DicEnterRoomIndex() const {
        return dicEnterRoomIndex;
    }
    MirelSDK::StorageDictionary<std::string, int32_t>& DicEnterRoomIndex() { return dicEnterRoomIndex; }
    const MirelSDK::StorageList<std::string>& IsFinishedBiList() const { return isFinishedBiList; }
    MirelSDK::StorageList<std::string>& IsFinishedBiList() { return isFinishedBiList; }
    const MirelSDK::StorageDictionary<std::string, std::string>& DicIsFinishedBi() const {
        return dicIsFinishedBi;
    }
    MirelSDK::StorageDictionary<std::string, std::string>& DicIsFinishedBi() { return dicIsFinishedBi; }

    static const MirelSDK::StorageMemberTable<StorageBI>& Table();

private:
    bool notFirstBuy = false;
    int32_t addItemIndex = 0;
    int32_t congratsUiIndex = 0;
    // True makes each counted change force a save, in line with the setters.
    MirelSDK::StorageDictionary<std::string, int32_t> dicEnterRoomIndex{true};
    MirelSDK::StorageList<std::string> isFinishedBiList{true};
    MirelSDK::StorageDictionary<std::string, std::string> dicIsFinishedBi{true};
};

/*
 * Binds the JSON names of the analytics record to its fields and setters; the three containers
 * have no setter in their rows because they report their own changes.
 */
#include "net/save/StorageBI.h"

using Self = StorageBI;

const MirelSDK::StorageMemberTable<StorageBI>& StorageBI::Table() {
    static const MirelSDK::StorageMemberTable<Self> table{
        {"notFirstBuy", &Self::notFirstBuy, &Self::NotFirstBuy},
        {"addItemIndex", &Self::addItemIndex, &Self::AddItemIndex},
        {"congratsUiIndex", &Self::congratsUiIndex, &Self::CongratsUiIndex},
        {"dicEnterRoomIndex", &Self::dicEnterRoomIndex},
        {"isFinishedBiList", &Self::isFinishedBiList},
        {"dicIsFinishedBi", &Self::dicIsFinishedBi},
    };
    return table;
}

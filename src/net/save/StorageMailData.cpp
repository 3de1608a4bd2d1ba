/*
 * Names the mail state map for the save in a static table built once.
 */
#include "net/save/StorageMailData.h"

using Self = StorageMailData;

const MirelSDK::StorageMemberTable<StorageMailData>& StorageMailData::Table() {
    static const MirelSDK::StorageMemberTable<Self> table{
        {"mailState", &Self::mailState},
    };
    return table;
}

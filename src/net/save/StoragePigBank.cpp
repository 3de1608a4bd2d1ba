/*
 * Ties each JSON name to its field and setter, in the order in which clearing, reading and writing
 * visit them.
 */
#include "net/save/StoragePigBank.h"

using Self = StoragePigBank;

const MirelSDK::StorageMemberTable<StoragePigBank>& StoragePigBank::Table() {
    static const MirelSDK::StorageMemberTable<Self> table{
        {"activityId", &Self::activityId, &Self::ActivityId},
        {"nowPigLevel", &Self::nowPigLevel, &Self::NowPigLevel},
    };
    return table;
}

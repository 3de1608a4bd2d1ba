/*
 * Lists the counters in their written order, each with the setter that Clear uses to bring it back
 * to 0.
 */
#include "net/save/StorageVadsCount.h"

using Self = StorageVadsCount;

const MirelSDK::StorageMemberTable<StorageVadsCount>& StorageVadsCount::Table() {
    static const MirelSDK::StorageMemberTable<Self> table{
        {"vAdsRating", &Self::vAdsRating, &Self::VAdsRating},
        {"vAdsPurchase", &Self::vAdsPurchase, &Self::VAdsPurchase},
        {"vAdsDaily", &Self::vAdsDaily, &Self::VAdsDaily},
    };
    return table;
}

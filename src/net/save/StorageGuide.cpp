/*
 * Names the two guide step lists for the save in a static table built on first use.
 */
#include "net/save/StorageGuide.h"

using Self = StorageGuide;

const MirelSDK::StorageMemberTable<StorageGuide>& StorageGuide::Table() {
    static const MirelSDK::StorageMemberTable<Self> table{
        {"guideStepList", &Self::guideStepList},
        {"guideStepListNew", &Self::guideStepListNew},
    };
    return table;
}

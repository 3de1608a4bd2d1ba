/*
 * Maps the names of the save record's fields to its members in one static table, built on the
 * first call to Table() and shared by later calls.
 */
#include "net/save/StorageDomora.h"

using Self = StorageDomora;

const MirelSDK::StorageMemberTable<StorageDomora>& StorageDomora::Table() {
    static const MirelSDK::StorageMemberTable<Self> table{
        {"mailData", &Self::mailData},     {"packageData", &Self::packageData},
        {"guide", &Self::guide},           {"bi", &Self::bi},
        {"vadsCount", &Self::vadsCount},   {"pigBank", &Self::pigBank},
        {"commonData", &Self::commonData}, {"notFirstPlay", &Self::notFirstPlay, &Self::NotFirstPlay},
    };
    return table;
}

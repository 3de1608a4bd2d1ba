#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "net/save/StorageList.h"
#include "net/save/StorageRecord.h"

// Tutorial progress of the save: finished guide steps in the older and the current numbering.
// Both lists force a save.
class StorageGuide : public MirelSDK::StorageRecord<StorageGuide> {
public:
    static constexpr const char* kTypeName = "StorageGuide";

    const MirelSDK::StorageList<int32_t>& GuideStepList() const { return guideStepList; }
    MirelSDK::StorageList<int32_t>& GuideStepList() { return guideStepList; }
    const MirelSDK::StorageList<int32_t>& GuideStepListNew() const { return guideStepListNew; }
    MirelSDK::StorageList<int32_t>& GuideStepListNew() { return guideStepListNew; }

    static const MirelSDK::StorageMemberTable<StorageGuide>& Table();

private:
    MirelSDK::StorageList<int32_t> guideStepList{true};
    MirelSDK::StorageList<int32_t> guideStepListNew{true};
};

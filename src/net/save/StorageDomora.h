/*
 * Groups the game's save data into one record whose parts are reached through paired accessors.
 * The const accessor is for reading; the other hands out a reference, so a change made through it
 * happens inside the nested object and not through this class. The one plain value,
 * `notFirstPlay`, has a setter of its own instead. Table() names the same members for code that
 * walks the record.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "net/save/StorageBI.h"
#include "net/save/StorageCommonData.h"
#include "net/save/StorageDictionary.h"
#include "net/save/StorageGuide.h"
#include "net/save/StorageMailData.h"
#include "net/save/StoragePigBank.h"
#include "net/save/StorageRecord.h"
#include "net/save/StorageVadsCount.h"

// The game's record of the save, holding six nested records that are created with it and never
// replaced. `packageData` marks and forces; `notFirstPlay` marks and forces.
class StorageDomora : public MirelSDK::StorageRecord<StorageDomora> {
public:
    static constexpr const char* kTypeName = "StorageDomora";

    const StorageMailData& MailData() const { return mailData; }
    StorageMailData& MailData() { return mailData; }
    const MirelSDK::StorageDictionary<std::string, int32_t>& PackageData() const { return packageData; }
    MirelSDK::StorageDictionary<std::string, int32_t>& PackageData() { return packageData; }
    const StorageGuide& Guide() const { return guide; }
    StorageGuide& Guide() { return guide; }
    const StorageBI& Bi() const { return bi; }
    StorageBI& Bi() { return bi; }
    const StorageVadsCount& VadsCount() const { return vadsCount; }
    StorageVadsCount& VadsCount() { return vadsCount; }
    const StoragePigBank& PigBank() const { return pigBank; }
    StoragePigBank& PigBank() { return pigBank; }
    const StorageCommonData& CommonData() const { return commonData; }
    StorageCommonData& CommonData() { return commonData; }
    bool NotFirstPlay() const { return notFirstPlay; }
    // The setter goes through Assign because a plain bool cannot report its own change; writing
    // the field directly would leave the save unmarked.
    void NotFirstPlay(bool value) { Assign(notFirstPlay, value, OnChange::MarkAndForce); }

    static const MirelSDK::StorageMemberTable<StorageDomora>& Table();

private:
    StorageMailData mailData;
    MirelSDK::StorageDictionary<std::string, int32_t> packageData{true};
    StorageGuide guide;
    StorageBI bi;
    StorageVadsCount vadsCount;
    StoragePigBank pigBank;
    StorageCommonData commonData;
    bool notFirstPlay = false;
};

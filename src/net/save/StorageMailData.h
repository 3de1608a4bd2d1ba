#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "net/save/StorageDictionary.h"
#include "net/save/StorageRecord.h"

// Read mails of the save: mail id (as text) to 1 once the mail has been opened. The map forces a save.
class StorageMailData : public MirelSDK::StorageRecord<StorageMailData> {
public:
    static constexpr const char* kTypeName = "StorageMailData";

    const MirelSDK::StorageDictionary<std::string, int32_t>& MailState() const { return mailState; }
    MirelSDK::StorageDictionary<std::string, int32_t>& MailState() { return mailState; }

    static const MirelSDK::StorageMemberTable<StorageMailData>& Table();

private:
    MirelSDK::StorageDictionary<std::string, int32_t> mailState{true};
};

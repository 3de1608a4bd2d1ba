#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "net/save/StorageBase.h"

namespace MirelSDK {

// The three save versions as stored on the device.
struct SaveVersions {
    uint64_t local = 0;      // L, "StorageVersion"
    uint64_t remoteAck = 0;  // A, "RemoteStorageVersion"
    uint64_t remoteSyn = 0;  // S, "RemoteVersionLocal"

    bool operator==(const SaveVersions&) const = default;
};

// The local copy of the save in the stored settings: the enciphered document (local form) and the three
// enciphered versions (decimal text). Main thread only.
class LocalSave {
public:
    static constexpr const char* kStorageData = "StorageData";
    static constexpr const char* kStorageVersion = "StorageVersion";
    static constexpr const char* kRemoteStorageVersion = "RemoteStorageVersion";
    static constexpr const char* kRemoteVersionLocal = "RemoteVersionLocal";
    // A stored value that could not be read is kept under its key followed by this suffix.
    static constexpr const char* kBackupSuffix = ".corrupt";

    // Stamps the StorageCommon record's updatedAt with the current UTC milliseconds (not counted as a
    // change), then stores the document and the local, acknowledged and synchronising versions in one
    // commit of the stored settings.
    static void Write(std::span<StorageBase* const> records, const SaveVersions& versions);

    // Stores one version, enciphered, under `key` (kRemoteStorageVersion or kRemoteVersionLocal).
    static void StoreVersion(const char* key, uint64_t version);

    // Reads the local save into the records and returns its versions; absent keys give 0 and leave the
    // records as they are. Never throws: when any stored value cannot be decoded, deciphered, parsed or
    // converted, the error is logged (never the cipher key or IV), every stored value of the save is kept
    // under its backup key, and the records and all three versions stay at their defaults (the records as
    // given, the versions 0), so that the server's copy can settle which save wins. `fromDefaults`, when
    // given, is set to whether the records kept their defaults because no document was read (none is
    // stored, or it could not be read).
    static SaveVersions Read(std::span<StorageBase* const> records, bool* fromDefaults = nullptr);
};

}  // namespace MirelSDK

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/Manager.h"
#include "platform/engine/TypeName.h"
#include "platform/error_code.pb.h"
#include "platform/profile.pb.h"

namespace MirelSDK {

class StorageBase;

// The player's save: the registered records, their change count L (LocalVersion), the local copy in the
// stored settings and the server copy ("profile") with its acknowledged version A (RemoteVersionACK) and
// the version of the upload in flight S (RemoteVersionSYN). Writes the local copy shortly after each
// change, uploads when the server lags behind and settles or reports a differing server copy. Versions are
// unsigned 64-bit; additions wrap. Main thread only.
class StorageManager : public Manager<StorageManager> {
public:
    using ResolveCallback = std::function<void(bool)>;
    using Storages = std::vector<std::shared_ptr<StorageBase>>;

    static constexpr const char* kRunOnceKey = "RunOnce";
    // Stored while the save started from its defaults (none stored, or the stored one unreadable) and no
    // sync with the server has settled it since.
    static constexpr const char* kFromDefaultsKey = "StorageFromDefaults";
    // Journals of store purchases paid but not yet credited; ClearAll keeps them.
    static constexpr const char* kUnfulfilledPaymentsKey = "unfulfilled_payments";
    static constexpr const char* kUnUpdateTransactionKey = "domoraUnUpdateTransactionId";

    // Registers the records under their type names (a later record of a type replaces the earlier one),
    // sets Inited and reads the local save; a save that cannot be read leaves the defaults. Installs the
    // save's resource-version and device-id hooks. A second call does nothing.
    void Init(const Storages& storages);

    // The registered record of type T; null when none (the game never asks for one).
    template <class T>
    std::shared_ptr<T> GetStorage() const {
        return std::dynamic_pointer_cast<T>(FindStorage(T::kTypeName));
    }
    std::shared_ptr<StorageBase> FindStorage(const std::string& typeName) const;

    uint64_t LocalVersion() const { return _localVersion; }
    void LocalVersion(uint64_t value) { _localVersion = value; }
    uint64_t RemoteVersionACK() const { return _remoteVersionACK; }
    // Also stores the value under "RemoteStorageVersion" at once.
    void RemoteVersionACK(uint64_t value);
    uint64_t RemoteVersionSYN() const { return _remoteVersionSYN; }
    // Also stores the value under "RemoteVersionLocal" at once.
    void RemoteVersionSYN(uint64_t value);
    uint64_t LastSavedLocalVersion() const { return lastSavedLocalVersion; }

    bool SyncForce = false;
    // An upload (or the creation after its 49) is in flight.
    bool syncLock = false;
    // A get of the server copy (or the creation after its 49) is in flight; uploads wait for it, so
    // there is never a second upload while one is unanswered.
    bool profileLock = false;
    bool InConflict = false;
    float LocalTickTime = 0.0f;
    float RemoteTickTime = 0.0f;
    bool Inited() const { return _inited; }
    // The save started from its defaults and no sync has settled it yet: the server's copy, when it holds
    // one, replaces it at the first sync, and nothing is uploaded before.
    bool FromDefaults() const { return _fromDefaults; }

    float LocalInterval() const { return localInterval; }
    // Ignored unless greater than 0.
    void LocalInterval(float value);
    float RemoteInterval() const { return remoteInterval; }
    // Ignored unless greater than 0.
    void RemoteInterval(float value);

    // The local save: write it; read it into the records and versions (recovering from a bad copy).
    void SaveToLocal();
    void ReadFromLocal();
    // The save document in its server form.
    std::string ToJson() const;
    // Loads a save document into the records without marking; throws when it does not decode, leaving
    // the records untouched.
    void FromJson(const std::string& jsonData);

    // Fetches the server copy, or creates it when the server has none; answers cb once (may be null).
    void GetOrCreateProfile(ResolveCallback cb);
    // Creates the server copy from the local save; the caller holds `heldLock` (syncLock or
    // profileLock), which the answer releases.
    void CreateProfile(ResolveCallback cb, bool StorageManager::*heldLock);
    // Uploads the save when logged in and no profile request is in flight.
    void UploadProfile();
    // The conflict rule for a server copy that differs from what this device expects. A callback given
    // here replaces one still waiting, which is answered false first.
    void OnServerProfileConfict(const Profile& serverProfile, ResolveCallback callback);
    // Ends a conflict with the server copy (true) or the local one (false).
    void ResolveProfileConfict(const Profile& serverProfile, bool useServer);

    // Clears every registered record, in registration order.
    void Clear();
    // Deletes the app's stored settings (the purchase journals excepted) and wipes the save.
    void ClearAll();
    // Deletes every stored setting but the payment and credit journals; the save records stay in memory.
    static void DeleteStoredSettingsButJournals();
    // Refreshes the device facts of the account record, with the ids of the plug-in root's attribution
    // service when it has one.
    void UpdateStorageCommon();
    // Runs cb once per install; true when it ran.
    bool RunOnce(const std::function<void()>& cb);

protected:
    void OnFrame(float dt) override;

private:
    // The records by type name, in registration order.
    using StorageMap = std::vector<std::pair<std::string, std::shared_ptr<StorageBase>>>;

    void LocalSaveStep(float dt);
    void UploadStep(float dt);
    void RefreshStep(float dt);
    // The record-change counter, the resource-version hook and the device-id seam.
    void InstallHooks();
    std::vector<StorageBase*> Records() const;
    Profile ServerCopy(uint64_t version) const;
    void OnUploadError(ErrorCode code, const std::string& text, const Profile* serverProfile);
    void AnswerResolved(bool result);
    // Replaces the records and versions by a server copy; false (nothing changed) when it does not decode.
    bool LoadServerCopy(const Profile& serverProfile);
    void MarkFromDefaults(bool fromDefaults);

    StorageMap storageMap;
    ResolveCallback conflictResolvedCallback;
    uint64_t lastSavedLocalVersion = 0;
    float localInterval = 1.0f;
    float refreshIntervalMax = 64.0f;
    float refreshInterval = 1.0f;
    float refreshTick = 0.0f;
    float remoteInterval = 30.0f;
    uint64_t _remoteVersionACK = 0;
    uint64_t _remoteVersionSYN = 0;
    uint64_t _localVersion = 0;
    bool _inited = false;
    bool _fromDefaults = false;
};

ENGINE_TYPE_NAME(StorageManager, "MirelSDK.Storage.StorageManager")

}  // namespace MirelSDK

/*
 * Keeps the registered save records in step with a local copy and a server copy by comparing
 * version counts. Init registers the records, installs the change counter and reads the local
 * save; after that a frame may write locally, upload or refresh device facts. A marked change
 * raises the local version, and an upload is due while the acknowledged version is lower. syncLock
 * and profileLock stay held through a request and the creation that may follow it. Disagreeing
 * server copies go through OnServerProfileConfict, which settles them at once or leaves InConflict
 * set until ResolveProfileConfict picks a side.
 */
#include "net/save/StorageManager.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "assets/version/ResVersionHook.h"
#include "framework/DebugUtil.h"
#include "framework/device/DeviceHelper.h"
#include "framework/device/MirelNativeBridge.h"
#include "framework/events/EventManager.h"
#include "framework/events/sdkevents/NativeVersionChanged.h"
#include "framework/events/sdkevents/ProfileConflictEvent.h"
#include "framework/events/sdkevents/ProfileCreatedEvent.h"
#include "framework/events/sdkevents/ProfileFetchedEvent.h"
#include "framework/events/sdkevents/ProfileReplacedEvent.h"
#include "framework/events/sdkevents/ProfileResolvedEvent.h"
#include "net/account/AccountManager.h"
#include "net/account/SDK.h"
#include "net/api/APIManager.h"
#include "net/save/LocalSave.h"
#include "net/save/SaveDocument.h"
#include "net/save/StorageBase.h"
#include "net/save/StorageChange.h"
#include "net/save/StorageCommon.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Prefs.h"

namespace MirelSDK {

namespace {

bool HasLogin() {
    return AccountManager::Instance()->HasLogin();
}

// Callers chain Data, where the event carries any, and then Trigger on the returned event.
template <class Event>
std::shared_ptr<Event> NewEvent() {
    return EventManager::Instance().Trigger<Event>();
}

}  // namespace

// Scans linearly, because the map is a vector that keeps registration order.
std::shared_ptr<StorageBase> StorageManager::FindStorage(const std::string& typeName) const {
    const auto found = std::ranges::find(storageMap, typeName, &StorageMap::value_type::first);
    return found == storageMap.end() ? nullptr : found->second;
}

// Null records are skipped. A duplicate type name takes over the earlier entry's place, so the
// order stays that of first registration.
void StorageManager::Init(const Storages& storages) {
    if (_inited) return;
    storageMap.clear();
    for (const auto& storage : storages) {
        if (!storage) continue;
        const std::string& name = storage->TypeName();
        const auto found = std::ranges::find(storageMap, name, &StorageMap::value_type::first);
        if (found == storageMap.end())
            storageMap.emplace_back(name, storage);
        else
            found->second = storage;
    }
    InstallHooks();
    _inited = true;
    ReadFromLocal();
}

void StorageManager::InstallHooks() {
    // The hooks outlive this call, so they hold a SelfRef and test it before use. One mark adds
    // one to the version however much it covers: adding five items with a single AddRange counts
    // once.
    StorageChange::SetCounter([self = SelfRef<StorageManager>()](bool force) {
        if (!self) return;
        ++self->_localVersion;
        if (force) self->SyncForce = true;
    });
    // The account record, or null once the manager is gone or while none is registered.
    const auto account = [self = SelfRef<StorageManager>()] {
        return self ? self->GetStorage<StorageCommon>() : nullptr;
    };
    ResVersionHook::Install([account](const std::string& resVersion) {
        if (const auto common = account()) common->ResVersion(resVersion);
    });
    DeviceHelper::SetSavedDeviceId({
        [account]() -> std::optional<std::string> {
            // No record gives nullopt, while a record without an id gives an empty string, so the
            // reader can tell the two apart.
            const auto common = account();
            if (!common) return std::nullopt;
            return common->DeviceId().value_or(std::string());
        },
        [account](const std::string& deviceId) {
            if (const auto common = account()) common->DeviceId(deviceId);
        },
    });
}

// Stored at once rather than with the next local save, so the stored version follows each reply.
void StorageManager::RemoteVersionACK(uint64_t value) {
    _remoteVersionACK = value;
    LocalSave::StoreVersion(LocalSave::kRemoteStorageVersion, value);
}

void StorageManager::RemoteVersionSYN(uint64_t value) {
    _remoteVersionSYN = value;
    LocalSave::StoreVersion(LocalSave::kRemoteVersionLocal, value);
}

// Zero, negative and NaN values all fail the comparison and leave the current interval in place.
void StorageManager::LocalInterval(float value) {
    if (value > 0.0f) localInterval = value;
}

void StorageManager::RemoteInterval(float value) {
    if (value > 0.0f) remoteInterval = value;
}

// ---- per frame

void StorageManager::OnFrame(float dt) {
    if (!_inited) return;
    LocalSaveStep(dt);
    UploadStep(dt);
    RefreshStep(dt);
}

// A forced save ignores both the interval and the version check. Otherwise the timer keeps running
// while nothing changes, so with the 1 second interval a change after a longer quiet spell is
// written in the next frame.
void StorageManager::LocalSaveStep(float dt) {
    LocalTickTime += dt;
    if (SyncForce || (LocalTickTime > localInterval && lastSavedLocalVersion < _localVersion)) {
        LocalTickTime = 0.0f;
        // Cleared before the write, so a force raised during it is kept for the next frame.
        SyncForce = false;
        SaveToLocal();
    }
}

void StorageManager::UploadStep(float dt) {
    RemoteTickTime += dt;
    // The timer is reset only when every condition holds. If 30 seconds pass offline, the upload
    // starts in the first frame that has network, login and no lock, not after another full
    // interval.
    if (RemoteTickTime > remoteInterval && !syncLock && !profileLock && !InConflict && !_fromDefaults &&
        _remoteVersionACK < _localVersion &&
        APIManager::Instance()->HasNetwork() && HasLogin()) {
        RemoteTickTime = 0.0f;
        UploadProfile();
    }
}

void StorageManager::RefreshStep(float dt) {
    refreshTick += dt;
    if (refreshTick > refreshInterval) {
        refreshTick = 0.0f;
        // The wait doubles from 1 to 64 seconds and then stays there, so refreshes come at roughly
        // 1, 3, 7 and 15 seconds: often at the start, when device facts may still be missing, and
        // rarely later.
        if (refreshInterval < refreshIntervalMax) refreshInterval *= 2.0f;
        UpdateStorageCommon();
    }
}

// ---- server copy

Profile StorageManager::ServerCopy(uint64_t version) const {
    Profile profile;
    profile.set_json(ToJson());
    profile.set_version(version);
    return profile;
}

void StorageManager::UploadProfile() {
    // Checked again here because this method is public and can be called without UploadStep.
    if (!HasLogin() || syncLock || profileLock || _fromDefaults) return;
    syncLock = true;
    // While an earlier upload is unacknowledged its version is kept. With A = 10 and S = 12, a new
    // upload at version 15 leaves S at 12, so a conflict reply naming 12 is still recognised as
    // this device's own upload.
    if (!(_remoteVersionACK < _remoteVersionSYN)) RemoteVersionSYN(_localVersion);
    CUpdateProfile request;
    *request.mutable_profile() = ServerCopy(_localVersion);
    request.set_old_version(_remoteVersionACK);
    APIManager::Instance()->Send<CUpdateProfile, SUpdateProfile>(
        request,
        [self = SelfRef<StorageManager>()](const std::shared_ptr<SUpdateProfile>& reply) {
            if (!self) return;
            // The acknowledged version only rises here; a reply with an equal or lower version
            // just releases the lock.
            if (reply && self->_remoteVersionACK < reply->profile().version())
                self->RemoteVersionACK(reply->profile().version());
            self->syncLock = false;
        },
        [self = SelfRef<StorageManager>()](ErrorCode code, const std::string& text,
                                           const std::shared_ptr<SUpdateProfile>& reply) {
            if (!self) return;
            self->OnUploadError(code, text, reply && reply->has_profile() ? &reply->profile() : nullptr);
        });
    SaveToLocal();
}

void StorageManager::OnUploadError(ErrorCode code, const std::string& text, const Profile* serverProfile) {
    DebugUtil::Log("upload profile error " + std::to_string(static_cast<int>(code)) + "   " + text);
    if (code == ErrorCode::PROFILE_NOT_EXISTS_ERROR) {
        // syncLock stays held across the creation, whose answer releases it; hence the return
        // before the release below.
        CreateProfile([](bool created) { DebugUtil::Log("create profile after upload: {0}", created); },
                      &StorageManager::syncLock);
        return;
    }
    if (code == ErrorCode::PROFILE_VERSION_CONFLICTION_ERROR && serverProfile)
        OnServerProfileConfict(*serverProfile, nullptr);
    syncLock = false;
}

// A fetched copy is loaded only while the save still stands on its defaults; otherwise the local
// records stay as they are. Without a login cb gets false at once and no request is sent.
void StorageManager::GetOrCreateProfile(ResolveCallback cb) {
    if (!HasLogin()) {
        if (cb) cb(false);
        return;
    }
    profileLock = true;
    CGetProfile request;
    request.set_old_version(_remoteVersionACK);
    APIManager::Instance()->Send<CGetProfile, SGetProfile>(
        request,
        [self = SelfRef<StorageManager>(), cb](const std::shared_ptr<SGetProfile>& reply) {
            if (!self) return;
            // Released before cb and the event run, so either of them may start an upload.
            self->profileLock = false;
            if (self->_fromDefaults && reply && reply->has_profile() && self->LoadServerCopy(reply->profile()))
                self->SaveToLocal();
            if (cb) cb(true);
            NewEvent<SDKEvents::ProfileFetchedEvent>()->Trigger();
        },
        [self = SelfRef<StorageManager>(), cb](ErrorCode code, const std::string&,
                                               const std::shared_ptr<SGetProfile>& reply) {
            if (!self) return;
            if (code == ErrorCode::PROFILE_NOT_EXISTS_ERROR) {
                // profileLock is handed on to the creation and released by its answer.
                self->CreateProfile(cb, &StorageManager::profileLock);
                return;
            }
            self->profileLock = false;
            if (code == ErrorCode::PROFILE_VERSION_CONFLICTION_ERROR && reply && reply->has_profile()) {
                // The callback passes to the conflict rule, so its answer may wait until the
                // conflict is resolved.
                self->OnServerProfileConfict(reply->profile(), cb);
                return;
            }
            if (cb) cb(false);
        });
}

void StorageManager::CreateProfile(ResolveCallback cb, bool StorageManager::*heldLock) {
    // The version is fixed when the request is built. If 5 is sent and two changes follow, the
    // local version is 7 but only 5 is acknowledged, so the next upload carries those changes.
    const uint64_t version = _localVersion;
    CCreateProfile request;
    *request.mutable_profile() = ServerCopy(version);
    APIManager::Instance()->Send<CCreateProfile, SCreateProfile>(
        request,
        [self = SelfRef<StorageManager>(), cb, version, heldLock](const std::shared_ptr<SCreateProfile>&) {
            if (!self) return;
            self.Get()->*heldLock = false;
            self->RemoteVersionACK(version);
            self->MarkFromDefaults(false);
            if (cb) cb(true);
            NewEvent<SDKEvents::ProfileCreatedEvent>()->Trigger();
        },
        [self = SelfRef<StorageManager>(), cb, heldLock](ErrorCode code, const std::string& text,
                                                         const std::shared_ptr<SCreateProfile>&) {
            if (!self) return;
            self.Get()->*heldLock = false;
            DebugUtil::LogError("create profile failed errno = {0} errmsg = {1}", static_cast<int>(code),
                                text);
            if (cb) cb(false);
        });
}

// ---- conflict rule

void StorageManager::OnServerProfileConfict(const Profile& serverProfile, ResolveCallback callback) {
    const uint64_t remoteVersion = serverProfile.version();
    DebugUtil::LogWarning(
        "profile conflict: remote_version={0} remote_version_ack={1} remote_version_local={2}, "
        "local_version={3} force={4}",
        remoteVersion, _remoteVersionACK, _remoteVersionSYN, _localVersion, serverProfile.force());
    if (callback) {
        AnswerResolved(false);  // a caller still waiting on an earlier conflict is answered first
        conflictResolvedCallback = std::move(callback);
    }
    // A forced copy, or a local save that is only defaults, leaves nothing to choose, so the
    // server copy is taken without comparing versions.
    if (serverProfile.force() || _fromDefaults) {
        ResolveProfileConfict(serverProfile, true);
        return;
    }
    // With A = 10 and S = 12, a server at 10 sets S back to 10 and a server at 12 raises A to 12.
    // Any other version, such as 14, was not sent from here as far as these counts show and
    // becomes an open conflict.
    if (remoteVersion == _remoteVersionACK || remoteVersion == _remoteVersionSYN) {
        if (remoteVersion == _remoteVersionACK)
            RemoteVersionSYN(remoteVersion);  // the upload in flight did not arrive
        else
            RemoteVersionACK(remoteVersion);  // it arrived; only its acknowledgement was lost
        AnswerResolved(true);
        return;
    }
    // Holds back the timed uploads until ResolveProfileConfict runs; a waiting callback stays
    // unanswered until then.
    InConflict = true;
    NewEvent<SDKEvents::ProfileConflictEvent>()->Data(std::make_shared<Profile>(serverProfile)).Trigger();
}

void StorageManager::ResolveProfileConfict(const Profile& serverProfile, bool useServer) {
    if (useServer) {
        // On a copy that does not decode, the conflict is closed with the local records and
        // versions unchanged, and the waiting callback gets false.
        if (!LoadServerCopy(serverProfile)) {
            InConflict = false;
            AnswerResolved(false);
            return;
        }
    } else {
        RemoteVersionACK(serverProfile.version());
        RemoteVersionSYN(_remoteVersionACK);
        // Keeping the local copy must leave it ahead of the server, or it would never be uploaded.
        // With the server at 12 and the local version at 9, the local version becomes 13.
        if (!(_remoteVersionACK < _localVersion)) _localVersion = _remoteVersionACK + 1;
    }
    SaveToLocal();
    NewEvent<SDKEvents::ProfileResolvedEvent>()->Data(useServer).Trigger();
    AnswerResolved(true);
    InConflict = false;
}

// The versions change only after the records were replaced. Callers must follow a true result with
// SaveToLocal: if version 20 was last saved and the server copy is 8, the timed save would
// otherwise wait until the count passed 20.
bool StorageManager::LoadServerCopy(const Profile& serverProfile) {
    try {
        SaveDocument::Replace(serverProfile.json(), Records());
    } catch (const std::exception& error) {
        engine::Log::Error("StorageManager: the server copy " + std::to_string(serverProfile.version()) +
                           " does not decode; the local copy is kept: " + error.what());
        return false;
    }
    const uint64_t version = serverProfile.version();
    RemoteVersionACK(version);
    RemoteVersionSYN(version);
    // All three versions are now equal, so nothing is due for upload until the next change. This
    // also overwrites any count raised while the records were replaced.
    _localVersion = version;
    MarkFromDefaults(false);
    const auto common = GetStorage<StorageCommon>();
    NewEvent<SDKEvents::ProfileReplacedEvent>()->Data(common && common->PlayerId() == 0).Trigger();
    return true;
}

void StorageManager::AnswerResolved(bool result) {
    // The member is emptied before the call, so a callback that starts another request can
    // register a new one without losing it, and none is answered twice.
    ResolveCallback callback = std::move(conflictResolvedCallback);
    conflictResolvedCallback = nullptr;
    if (callback) callback(result);
}

// ---- the save document and the local copy

std::vector<StorageBase*> StorageManager::Records() const {
    std::vector<StorageBase*> records;
    records.reserve(storageMap.size());
    for (const auto& [name, storage] : storageMap) records.push_back(storage.get());
    return records;
}

std::string StorageManager::ToJson() const {
    return SaveDocument::Write(Records(), SaveForm::Server);
}

// Only the records are loaded; the versions stay as they were.
void StorageManager::FromJson(const std::string& jsonData) {
    SaveDocument::Load(jsonData, Records());
}

void StorageManager::SaveToLocal() {
    LocalSave::Write(Records(), {_localVersion, _remoteVersionACK, _remoteVersionSYN});
    // Records what is on disk, so LocalSaveStep stays idle until the version rises above it.
    lastSavedLocalVersion = _localVersion;
}

void StorageManager::ReadFromLocal() {
    bool fromDefaults = false;
    const SaveVersions versions = LocalSave::Read(Records(), &fromDefaults);
    _localVersion = versions.local;
    lastSavedLocalVersion = _localVersion;
    RemoteVersionACK(versions.remoteAck);
    RemoteVersionSYN(versions.remoteSyn);
    // A mark from an earlier run stands until a sync settles it, even though its defaults were saved since.
    MarkFromDefaults(fromDefaults || engine::Prefs::HasKey(kFromDefaultsKey));
}

void StorageManager::MarkFromDefaults(bool fromDefaults) {
    // Returns early only when the field and the stored key both agree with the request; a key left
    // from an earlier run while the field is still false must go on to set the field.
    if (fromDefaults == _fromDefaults && fromDefaults == engine::Prefs::HasKey(kFromDefaultsKey)) return;
    _fromDefaults = fromDefaults;
    if (fromDefaults)
        engine::Prefs::SetString(kFromDefaultsKey, "True");
    else
        engine::Prefs::DeleteKey(kFromDefaultsKey);
}

// ---- records

void StorageManager::Clear() {
    for (const auto& [name, storage] : storageMap) storage->Clear();
}

// Wipes by presenting the cleared records as a forced server copy of version 0. That takes the
// normal replacement path, which sets all three versions to 0, writes the local copy, raises the
// events and answers a waiting callback with true.
void StorageManager::ClearAll() {
    DeleteStoredSettingsButJournals();
    _fromDefaults = false;  // a wipe is the player's own: the cleared save goes to the server
    Clear();
    Profile cleared = ServerCopy(0);
    cleared.set_force(true);
    OnServerProfileConfict(cleared, nullptr);
}

void StorageManager::DeleteStoredSettingsButJournals() {
    // The journals are read into memory first because DeleteAll removes them too. An absent key
    // stays absent rather than coming back empty.
    std::vector<std::pair<const char*, std::string>> kept;
    for (const char* key : {kUnfulfilledPaymentsKey, kUnUpdateTransactionKey})
        if (engine::Prefs::HasKey(key)) kept.emplace_back(key, engine::Prefs::GetString(key));
    engine::Prefs::DeleteAll();
    for (const auto& [key, value] : kept) engine::Prefs::SetString(key, value);
}

// Platform and version code are written on each refresh, while the other facts are filled only
// when empty, so the first value found is kept.
void StorageManager::UpdateStorageCommon() {
    const auto common = GetStorage<StorageCommon>();
    if (!common) return;
    common->Platform(static_cast<int32_t>(DeviceHelper::GetPlatform()));
    if (const std::shared_ptr<Mirelkit::IDataStatProvider> provider =
            Mirelkit::SDK::GetInstance().dataProvider) {
        if (IsNullOrEmpty(common->AdjustId())) {
            std::string adjustId = provider->GetTrackeeID();
            // An empty id is not stored, so a later refresh asks again.
            if (!adjustId.empty()) common->AdjustId(std::move(adjustId));
        }
        if (IsNullOrEmpty(common->InviteCode())) {
            std::string inviteCode = provider->GetInviteCode();
            if (!inviteCode.empty()) common->InviteCode(std::move(inviteCode));
        }
    }
    if (IsNullOrEmpty(common->DeviceType())) common->DeviceType(DeviceHelper::GetDeviceType());
    if (IsNullOrEmpty(common->DeviceModel())) common->DeviceModel(DeviceHelper::GetDeviceModel());
    if (IsNullOrEmpty(common->DeviceMemory()))
        common->DeviceMemory(std::to_string(DeviceHelper::GetTotalMemory()));
    const std::string versionCode = std::to_string(MirelNativeBridge::AndroidVersionCode());
    const StorageText& stored = common->NaviveVersion();
    // The event needs the old code, so it is raised before the new one is stored. With no stored
    // code, as on a first run, no event is raised.
    if (!IsNullOrEmpty(stored) && *stored != versionCode)
        NewEvent<SDKEvents::NativeVersionChanged>()->Data(*stored, versionCode).Trigger();
    common->NaviveVersion(versionCode);
}

bool StorageManager::RunOnce(const std::function<void()>& cb) {
    if (engine::Prefs::HasKey(kRunOnceKey)) return false;
    if (cb) cb();
    // Stored after cb returns, so a callback that throws runs again next time. A null cb still
    // uses up the single run.
    engine::Prefs::SetString(kRunOnceKey, "True");
    return true;
}

}  // namespace MirelSDK

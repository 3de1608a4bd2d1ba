/*
 * Decides which asset bundles must be fetched by comparing two models: the local one, read from
 * the download folder, and the remote one, fetched over HTTP. The built-in file stands in when
 * either cannot be had. Loading runs as routines, local before remote, and ends in a completion
 * callback. SelectUpdates then lists the differences, and the RefreshRemoteToLocal overloads copy
 * remote entries into the local model and save it. Offline and protect modes bend this path by
 * putting built-in data in the remote slot or by setting the download time by hand.
 */
#include "assets/version/VersionManager.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <unordered_set>

#include "platform/text/AsciiCase.h"
#include "assets/bundles/AssetUtils.h"
#include "assets/bundles/FilePathTools.h"
#include "assets/download/DownloadManager.h"
#include "assets/download/HashText.h"
#include "assets/settings/AssetConfigController.h"
#include "assets/version/ResVersionHook.h"
#include "framework/DebugUtil.h"
#include "framework/SafePath.h"
#include "framework/device/DeviceHelper.h"
#include "framework/text/AsciiSpace.h"
#include "platform/assets/BuiltinResources.h"
#include "platform/assets/FileBytes.h"
#include "platform/assets/LocalFileRequest.h"
#include "platform/assets/TextAsset.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/http/HttpRequest.h"
#include "platform/json/JsonError.h"
#include "platform/text/DecimalNumber.h"

namespace fs = std::filesystem;
using MirelSDK::DebugUtil;

namespace {

constexpr engine::HttpRequest::Seconds kRemoteConnectTimeout{5.0};
constexpr engine::HttpRequest::Seconds kRemoteTimeout{10.0};
// Written into the time stamps in place of a real time. IsFresh then holds until engine time
// reaches 900 plus downloadRemoteVersionCD: with a cooldown of 300, until 1200.
constexpr double kProtectedTime = 900.0;

// The model of a version file's text; null (logged) when the text is not one.
std::shared_ptr<VersionInfo> TryParse(const std::string& text, const std::string& source) {
    try {
        return std::make_shared<VersionInfo>(VersionInfo::Parse(text));
    } catch (const engine::json::JsonError& error) {
        engine::Log::Warning("VersionManager: " + source + " is no version file: " + error.what());
        return nullptr;
    }
}

std::optional<std::string> ReadText(const std::string& path) {
    const auto bytes = engine::FileBytes::Read(path);
    if (!bytes) return std::nullopt;
    return engine::crypto::ToText(*bytes);
}

}  // namespace

void VersionManager::InitImmediately() {
    // Works at once, without a routine, and does not look at the download folder; a later
    // LoadVersionFile can replace this model with the downloaded one.
    localVersionFile = ParseBuiltin();
}

// ---- loading

void VersionManager::LoadVersionFile(CompleteCallback onComplete) {
    // Within the cooldown the callback runs before this method returns; otherwise it runs later
    // from the routine. Callers must cope with both.
    if (IsFresh()) {
        Notify(onComplete, true);
        return;
    }
    StartRoutine(LoadRoutine(SelfRef<VersionManager>(), std::move(onComplete)));
}

bool VersionManager::IsFresh() const {
    // The test for a positive stamp rules out both a stamp of zero and the negative one that
    // EndProtect sets.
    return localVersionFile && remoteVersionFile && lastDownloadRemoteVersionTime > 0 &&
           engine::Time::time() - lastDownloadRemoteVersionTime < downloadRemoteVersionCD;
}

engine::Routine VersionManager::LoadRoutine(engine::Ref<VersionManager> self, CompleteCallback onComplete) {
    co_await LoadLocalRoutine(self);
    // The remote step starts after the local one has finished, so a completion finds
    // localVersionFile set. If the manager is gone by then, the callback is not called.
    if (self) co_await LoadRemoteRoutine(self, std::move(onComplete));
}

engine::Routine VersionManager::LoadLocalRoutine(engine::Ref<VersionManager> self) {
    std::shared_ptr<VersionInfo> local;
    if (fs::exists(self->LocalFilePath())) {
        const auto request =
            engine::LocalFileRequest::Get(FilePathTools::DownloadFolderUrl() + "/" + self->versionFileName);
        // A named awaiter: GCC 12 destroys a temporary one twice.
        const engine::Until read{[request] { return request->IsDone(); }};
        co_await read;
        // The manager may be destroyed during the wait, so the reference is tested before any
        // member is touched again.
        if (!self) co_return;
        if (request->Succeeded()) local = TryParse(request->Text(), self->versionFileName);
    }
    // A missing file, a failed read and unparsable text all end here, and ParseBuiltin returns at
    // least an empty model, so the pointer is not null afterwards.
    self->localVersionFile = local ? local : ParseBuiltin();
}

engine::Routine VersionManager::LoadRemoteRoutine(engine::Ref<VersionManager> self,
                                                  CompleteCallback onComplete) {
    if (self->OfflineMode) {
        // Offline loading counts as a success but leaves the download time as it was, so it does
        // not by itself start a new cooldown.
        self->remoteVersionFile = ParseBuiltin();
        Notify(onComplete, true);
        co_return;
    }
    struct Reply {
        bool done = false;
        std::optional<std::string> body;  // the body of a 2xx reply
    };
    // Owned jointly by the HTTP callback and the routine, so a reply that arrives after the
    // routine has ended still writes to a live object.
    const auto reply = std::make_shared<Reply>();
    const std::string url = FilePathTools::AssetBundleDownloadPath() + "/" + self->RemoteVersionFileName();
    const auto request = engine::HttpRequest::Create(
        engine::HttpMethod::Get, url, [reply, url](engine::HttpRequest& sent, engine::HttpResponse* response) {
            // Set before the outcome is examined, so that a failed request also ends the wait
            // below; the empty body then marks the failure.
            reply->done = true;
            if (response != nullptr && response->IsSuccess()) {
                reply->body = response->Body();
                return;
            }
            // Picks the most specific reason at hand: the status, such as "HTTP 404", then the
            // request's error text, then the name of its state.
            const std::string reason = response != nullptr ? "HTTP " + std::to_string(response->StatusCode())
                                       : sent.ErrorMessage().empty()
                                           ? std::string(engine::HttpRequestStateName(sent.State()))
                                           : sent.ErrorMessage();
            engine::Log::Error("VersionManager: the version file " + url + " could not be fetched: " + reason);
        });
    request->SetConnectTimeout(kRemoteConnectTimeout);
    request->SetTimeout(kRemoteTimeout);
    request->Send();
    const engine::Until answered{[reply] { return reply->done; }};  // named: see LoadLocalRoutine
    co_await answered;
    if (self) self->OnRemoteLoaded(reply->body, onComplete);
}

void VersionManager::OnRemoteLoaded(const std::optional<std::string>& body,
                                    const CompleteCallback& onComplete) {
    std::shared_ptr<VersionInfo> remote = body ? TryParse(*body, RemoteVersionFileName()) : nullptr;
    if (!remote) {
        // On failure the built-in model fills the slot, so update checks can still run. The
        // download time is not touched, so a failure starts no cooldown.
        remoteVersionFile = ParseBuiltin();
        Notify(onComplete, false);
        return;
    }
    remoteVersionFile = remote;
    // Reached with a parsed server file alone; the version of a built-in substitute is not passed
    // to the hook.
    ResVersionHook::Set(remote->Version);
    lastDownloadRemoteVersionTime = engine::Time::time();
    // Comes last, so a callback that calls LoadVersionFile again finds the new model and time
    // stamp in place.
    Notify(onComplete, true);
}

// ---- update lists

OrderedMap<std::string> VersionManager::GetUpdateFilesDict(const std::string& groupName,
                                                           const std::string& assetbundleName) const {
    return SelectUpdates(groupName, assetbundleName, true);
}

std::vector<std::string> VersionManager::GetUpdateFiles(const std::string& groupName,
                                                        const std::string& assetbundleName) const {
    // Passing false makes whole-group hashes match character for character, so this list can
    // differ from the keys of GetUpdateFilesDict.
    return SelectUpdates(groupName, assetbundleName, false).Keys();
}

OrderedMap<std::string> VersionManager::SelectUpdates(const std::string& groupName,
                                                      const std::string& assetbundleName,
                                                      bool trimWholeGroupHashes) const {
    // Maps each bundle to fetch to its remote hash. An empty result can mean that nothing differs,
    // but also that a model, the group or the remote entry is missing.
    OrderedMap<std::string> files;
    if (!localVersionFile || !remoteVersionFile) {
        DebugUtil::Log("GetUpdateFilesDict: the version files are not loaded");
        return files;
    }
    const VersionInfo& local = *localVersionFile;
    const VersionInfo& remote = *remoteVersionFile;
    const VersionItemInfo* localGroup = local.ResGroups.Find(groupName);
    const VersionItemInfo* remoteGroup = remote.ResGroups.Find(groupName);
    if (localGroup == nullptr && remoteGroup == nullptr) {
        DebugUtil::Log("远端和本地的version文件都不包含:" + groupName);
        return files;
    }
    // The local group's flag wins when both sides have the group; the remote flag counts just for
    // a group that is new here.
    const bool wholeGroup =
        localGroup != nullptr ? localGroup->UpdateWholeGroup : remoteGroup->UpdateWholeGroup;
    if (wholeGroup) {
        if (remoteGroup == nullptr) return files;
        // Walks the remote bundles, so one that exists only locally is not reported. With local
        // a=1, b=2 and remote a=1, b=3, c=4, the result is b=3, c=4.
        for (const auto& [key, entry] : remoteGroup->AssetBundles) {
            const AssetBundleInfo* mine =
                localGroup != nullptr ? localGroup->AssetBundles.Find(key) : nullptr;
            const bool same =
                mine != nullptr && (trimWholeGroupHashes ? HashText::Equal(mine->HashString, entry.HashString)
                                                         : mine->HashString == entry.HashString);
            if (!same) files.Set(key, entry.HashString);
        }
        return files;
    }
    if (assetbundleName.empty()) return files;
    const std::string remoteName = remote.GetAssetBundleByKeyAndName(groupName, assetbundleName);
    if (remoteName.empty()) return files;
    const std::string remoteHash = remote.GetAssetBundleHash(groupName, assetbundleName);
    // Presence is tested first because GetAssetBundleHash logs an error for a missing entry, and a
    // bundle that is new to the local side is a normal case.
    const bool localHas =
        localGroup != nullptr && !local.GetAssetBundleByKeyAndName(groupName, assetbundleName).empty();
    if (!localHas || !HashText::Equal(local.GetAssetBundleHash(groupName, assetbundleName), remoteHash)) {
        // The key here is the remote entry's AssetBundleName, while the whole-group branch above
        // uses the map key.
        files.Set(remoteName, remoteHash);
    }
    return files;
}

// ---- refresh and saving

void VersionManager::RefreshRemoteToLocal(const std::vector<std::string>& files) {
    if (!localVersionFile || !remoteVersionFile) return;
    const std::unordered_set<std::string> wanted(files.begin(), files.end());
    VersionInfo& local = *localVersionFile;
    for (const auto& [groupName, remoteGroup] : remoteVersionFile->ResGroups) {
        for (const auto& [key, entry] : remoteGroup.AssetBundles) {
            // Matches on the key alone, so a key found in several remote groups is refreshed in
            // each of them.
            if (!wanted.contains(key)) continue;
            if (VersionItemInfo* localGroup = local.ResGroups.Find(groupName)) {
                localGroup->Refresh(key, entry);
                continue;
            }
            // A group unknown locally is created with the remote settings but just this one
            // bundle. Further wanted bundles of the group then take the branch above, so bundles
            // that were not fetched are not recorded as present.
            VersionItemInfo added;
            added.Version = remoteGroup.Version;
            added.UpdateWholeGroup = remoteGroup.UpdateWholeGroup;
            added.Add(key, entry);
            local.Add(groupName, std::move(added));
        }
    }
    SaveVersionFile();
}

void VersionManager::RefreshRemoteToLocal(const std::string& groupName, const std::string& assetbundleName) {
    if (!localVersionFile || !remoteVersionFile) return;
    VersionItemInfo* localGroup = localVersionFile->ResGroups.Find(groupName);
    // Unlike the list overload, this one does not create a missing local group.
    if (localGroup == nullptr) return;
    const VersionItemInfo* remoteGroup = remoteVersionFile->ResGroups.Find(groupName);
    if (localGroup->UpdateWholeGroup) {
        if (remoteGroup == nullptr) return;
        // Replaces the whole map, so local entries that the remote group no longer has disappear;
        // the group's own Version and flag stay.
        localGroup->Refresh(remoteGroup->AssetBundles);
        SaveVersionFile();
        return;
    }
    const AssetBundleInfo* entry =
        remoteGroup != nullptr ? remoteGroup->AssetBundles.Find(assetbundleName) : nullptr;
    if (entry == nullptr) {
        DebugUtil::Log("远端没有资源:" + assetbundleName);
        return;
    }
    localGroup->Refresh(assetbundleName, *entry);
    SaveVersionFile();
}

void VersionManager::SaveVersionFile() {
    if (localVersionFile) WriteLocalFile(localVersionFile->ToJson());
}

void VersionManager::WriteLocalFile(const std::string& text) const {
    const std::string path = LocalFilePath();
    try {
        // ToJson ends without a line break, so one is added here. A standard exception is logged
        // and goes no further, which leaves the model in memory ahead of the file.
        engine::FileBytes::Write(path, engine::crypto::AsBytes(text + "\n"));
        DebugUtil::Log("write version:" + path);
    } catch (const std::exception& error) {
        engine::Log::Error("VersionManager: cannot write " + path + ": " + error.what());
    }
}

std::string VersionManager::LocalFilePath() const {
    return FilePathTools::DownloadFolder() + "/" + versionFileName;
}

std::shared_ptr<VersionInfo> VersionManager::LoadVersionFileInDownloadPath() const {
    const std::string path = LocalFilePath();
    const std::optional<std::string> text = ReadText(path);
    if (!text) return nullptr;
    DebugUtil::Log("LoadVersionFileInDownloadPath: " + path);
    return TryParse(*text, versionFileName);
}

// ---- first run

bool VersionManager::IsNeedCopyFilesToDownloadPath() const {
    const std::optional<std::string> builtinText = BuiltinText();
    // Any doubt answers true: no built-in text, no usable downloaded file, or an unreadable
    // built-in one. Otherwise the two Version texts alone decide, and the bundles are not
    // compared.
    if (!builtinText) return true;
    const std::shared_ptr<VersionInfo> local = LoadVersionFileInDownloadPath();
    if (!local) return true;
    const std::shared_ptr<VersionInfo> builtin = TryParse(*builtinText, BuiltinVersionPath);
    return !builtin || builtin->Version != local->Version;
}

void VersionManager::CopyFilesToDownloadPath(const std::vector<std::string>& bundleNames,
                                             CompleteCallback onComplete) {
    const engine::Ref<VersionManager> self = SelfRef<VersionManager>();
    const engine::Ref<DownloadManager> downloader = DownloadManager::Instance();
    const std::string package = FilePathTools::PackageBundlesFolder();
    const std::string destination = FilePathTools::DownloadFolder();
    // Runs in a chain: the bundles, then PathFileName, then the version file. Because that is
    // written last, a copy broken off midway still looks necessary to
    // IsNeedCopyFilesToDownloadPath.
    downloader->CopyBundleToDownloadFolder(
        package, destination, bundleNames,
        [self, downloader, package, destination, onComplete](const std::vector<std::string>& failedBundles) {
            if (!self || !downloader) return;
            downloader->CopyFilesToFolder(
                package, destination, {PathFileName},
                [self, failedBundles, onComplete](const std::vector<std::string>&) {
                    if (self) Notify(onComplete, self->SaveInitialVersionFileToDownloadPath(failedBundles));
                },
                nullptr);
        },
        nullptr, true);
}

void VersionManager::SaveInitialVersionFileToDownloadPath() {
    SaveInitialVersionFileToDownloadPath({});
}

bool VersionManager::SaveInitialVersionFileToDownloadPath(const std::vector<std::string>& failedBundles) {
    const std::optional<std::string> builtinText = BuiltinText();
    if (!builtinText) {
        engine::Log::Error("VersionManager: the built-in version file \"" + BuiltinVersionPath +
                           "\" is missing");
        return false;
    }
    if (failedBundles.empty()) {
        // With nothing to drop, the text is written without being parsed, and localVersionFile in
        // memory keeps its former model.
        WriteLocalFile(*builtinText);
        return true;
    }
    const std::shared_ptr<VersionInfo> builtin = TryParse(*builtinText, BuiltinVersionPath);
    if (!builtin) return false;
    for (const std::string& name : failedBundles)
        engine::Log::Warning("VersionManager: the packed bundle " + name + ".ab could not be copied; it is fetched");
    // Bundles that could not be copied must not be listed as present, or the update check would
    // see equal hashes and skip them.
    DropEntries(*builtin, failedBundles);
    WriteLocalFile(builtin->ToJson());
    localVersionFile = builtin;
    return true;
}

void VersionManager::DropEntries(VersionInfo& versions, const std::vector<std::string>& bundleNames) {
    for (auto& [groupName, group] : versions.ResGroups) {
        // Collects the survivors in a second map, since removing entries from the map being walked
        // would invalidate the loop's iterators.
        VersionItemInfo::BundleMap kept;
        for (const auto& bundle : group.AssetBundles) {
            const std::string& key = bundle.first;
            // Names come without the extension and keys with it: "ui/main" drops "ui/main.ab", and
            // ASCII case does not matter.
            const bool listed = std::ranges::any_of(
                bundleNames, [&key](const std::string& name) { return engine::AsciiCase::Equal(key, name + ".ab"); });
            if (!listed) kept.TryAdd(key, bundle.second);
        }
        group.Refresh(kept);
    }
}

bool VersionManager::ForgetDamagedBundle(const std::string& bundleName) {
    const AssetBundleInfo entry = GetAssetBundleInfo(bundleName);
    const std::optional<std::string> file = SafePath::Combine(FilePathTools::DownloadFolder(), bundleName);
    // Without a listed hash or a usable path there is nothing to compare, so the bundle is not
    // judged damaged.
    if (!localVersionFile || entry.HashString.empty() || !file) return false;
    // A file that cannot be hashed gives an empty text, which goes through the same comparison as
    // a real MD5.
    const std::string md5 = AssetUtils::BuildFileMd5(*file).value_or("");
    if (HashText::Equal(md5, entry.HashString)) return false;
    std::error_code ignored;
    fs::remove(*file, ignored);
    // DropEntries appends ".ab" itself, so "maps.ab" has to become "maps" first.
    const std::string key = bundleName.ends_with(".ab") ? bundleName.substr(0, bundleName.size() - 3) : bundleName;
    DropEntries(*localVersionFile, {key});
    // Saving the shortened list makes the loss outlast a restart; the next update check then sees
    // the bundle as absent locally.
    SaveVersionFile();
    ++forgottenBundleCount;
    engine::Log::Error("VersionManager: the bundle " + bundleName + " is damaged (MD5 " +
                       (md5.empty() ? std::string("none: no file") : md5) + ", listed " + entry.HashString +
                       "); it is deleted and fetched again by the next update");
    return true;
}

// ---- look-ups

AssetBundleInfo VersionManager::GetAssetBundleInfo(const std::string& name) const {
    if (localVersionFile) {
        for (const auto& [groupName, group] : localVersionFile->ResGroups) {
            // The first group in file order that has the key wins. A miss returns a default entry,
            // recognisable by its empty HashString.
            if (const AssetBundleInfo* entry = group.AssetBundles.Find(name)) return *entry;
        }
    }
    return {};
}

std::vector<std::string> VersionManager::GetFilesInGroup(const std::string& groupName) {
    // The built-in file is loaded on demand here, which is why this look-up is not const.
    // ParseBuiltin does not return null, so the next line can dereference it.
    if (!localVersionFile) localVersionFile = ParseBuiltin();
    if (!localVersionFile->ResGroups.Contains(groupName)) {
        DebugUtil::Log("grounName " + groupName + ", Not Exsits!");
        return {};
    }
    return localVersionFile->GetAssetBundlesByKey(groupName);
}

const VersionItemInfo* VersionManager::GetGroupVersion(const std::string& groupName) const {
    if (groupName.empty() || !localVersionFile) return nullptr;
    // Points into the local model, so the result is valid only until that model is replaced or its
    // groups change.
    return localVersionFile->ResGroups.Find(groupName);
}

std::string VersionManager::GetResRootVersion() const {
    return remoteVersionFile ? remoteVersionFile->Version : std::string();
}

int VersionManager::GetVersionCode() const {
    const std::string& text = AssetConfigController::Instance().VersionCode;
    // Surrounding space is trimmed before parsing, so " 57 " reads as 57; text that is no number
    // gives 0.
    const std::optional<int> code = engine::ParseDecimal<int>(AsciiSpace::Trim(text));
    if (!code) {
        DebugUtil::Log("GetVersionCode: not a number: " + text);
        return 0;
    }
    return *code;
}

std::string VersionManager::GetResDesplayVersion() const {
    if (!remoteVersionFile) return "v0.0.0";
    std::string shown = remoteVersionFile->Version;
    for (char& c : shown) {
        // Turns a version such as "1_4_2" into "1.4.2" for display; the stored text stays as it
        // is.
        if (c == '_') c = '.';
    }
    return shown;
}

std::string VersionManager::RemoteVersionFileName() const {
    return "Version." + AssetConfigController::Instance().VersionCode + ".txt";
}

// ---- fallback modes

void VersionManager::StartOfflineMode() {
    // Takes effect at once, so a load started now already uses the built-in file; the routine just
    // decides when the mode ends.
    OfflineMode = true;
    StartRoutine(OfflineRoutine(SelfRef<VersionManager>()));
}

engine::Routine VersionManager::OfflineRoutine(engine::Ref<VersionManager> self) {
    co_await engine::Seconds{10.0f};
    // After the first ten seconds the network is polled once a second. The loop ends when a
    // connection appears or the manager is gone, and it does not start a load itself.
    while (self) {
        const auto status = MirelSDK::DeviceHelper::GetNetworkStatus();
        if (status == MirelSDK::DeviceHelper::NetworkStatus::Cellular ||
            status == MirelSDK::DeviceHelper::NetworkStatus::Wifi) {
            self->OfflineMode = false;
            co_return;
        }
        co_await engine::Seconds{1.0f};
    }
}

void VersionManager::StartProtect() {
    lastCheckAppVersionTime = kProtectedTime;
    lastDownloadRemoteVersionTime = kProtectedTime;
    localVersionFile = ParseBuiltin();
    // Parsed a second time on purpose of separation: local and remote must be distinct objects, or
    // a refresh of one would change the other.
    remoteVersionFile = ParseBuiltin();
    SaveVersionFile();
    ProtectMode = true;
}

void VersionManager::StartProtectAndMergeDownloadedVersions(const VersionInfo& downloaded) {
    lastCheckAppVersionTime = kProtectedTime;
    lastDownloadRemoteVersionTime = kProtectedTime;
    localVersionFile = ParseBuiltin();
    remoteVersionFile = ParseBuiltin();
    for (const auto& [groupName, group] : downloaded.ResGroups) {
        VersionItemInfo* localGroup = localVersionFile->ResGroups.Find(groupName);
        if (localGroup == nullptr) {
            DebugUtil::Log("StartProtectAndMergeDownloadedVersions ResGroups " + groupName);
            // Added to both models alike, so that the update check finds no difference for
            // downloaded content the built-in file does not know.
            localVersionFile->Add(groupName, group);
            remoteVersionFile->Add(groupName, group);
            continue;
        }
        VersionItemInfo* remoteGroup = remoteVersionFile->ResGroups.Find(groupName);
        for (const auto& [key, entry] : group.AssetBundles) {
            // Built-in entries take precedence. With a.ab built in and a.ab and b.ab downloaded,
            // a.ab keeps its built-in hash and b.ab is added.
            if (localGroup->AssetBundles.Contains(key)) continue;
            DebugUtil::Log("StartProtectAndMergeDownloadedVersions AssetBundles " + key);
            localGroup->Add(key, entry);
            if (remoteGroup != nullptr) remoteGroup->Add(key, entry);
        }
    }
    SaveVersionFile();
    ProtectMode = true;
}

void VersionManager::EndProtect() {
    // A stamp of minus the cooldown makes the elapsed time at least one full cooldown, so the next
    // LoadVersionFile asks the server again.
    lastCheckAppVersionTime = -downloadRemoteVersionCD;
    lastDownloadRemoteVersionTime = -downloadRemoteVersionCD;
    OfflineMode = false;
    ProtectMode = false;
}

// ---- built-in file

std::optional<std::string> VersionManager::BuiltinText() {
    const auto asset = engine::BuiltinResources::Load<engine::TextAsset>(BuiltinVersionPath);
    if (!asset || !asset->Text()) return std::nullopt;
    return *asset->Text();
}

std::shared_ptr<VersionInfo> VersionManager::ParseBuiltin() {
    const std::optional<std::string> text = BuiltinText();
    std::shared_ptr<VersionInfo> builtin = text ? TryParse(*text, BuiltinVersionPath) : nullptr;
    if (!builtin) {
        engine::Log::Error("VersionManager: the built-in version file \"" + BuiltinVersionPath +
                           "\" is missing or unreadable");
        // An empty model instead of null lets callers use the result without a check; look-ups in
        // it simply find nothing.
        return std::make_shared<VersionInfo>();
    }
    return builtin;
}

void VersionManager::Notify(const CompleteCallback& onComplete, bool success) {
    if (!onComplete) return;
    // A standard exception from the callback stops here, so it cannot unwind into the routine or
    // the download code that reported the result.
    try {
        onComplete(success);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("VersionManager: a completion failed: ") + error.what());
    }
}

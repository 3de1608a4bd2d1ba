#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/version/AssetBundleInfo.h"
#include "assets/version/OrderedMap.h"
#include "assets/version/VersionInfo.h"
#include "framework/Manager.h"
#include "framework/events/AppUpdateResult.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TypeName.h"

// The resource version files: the built-in copy packed with the app, the local "Version.txt" in the
// download folder (the bundles present) and the remote copy on the resource server (the current release).
// Lists the bundles that changed, records downloaded ones in the local file, and runs the first-run copy
// of the packed bundles. Main thread only.
class VersionManager : public MirelSDK::Manager<VersionManager> {
public:
    using CompleteCallback = std::function<void(bool success)>;

    static constexpr double downloadRemoteVersionCD = 86400.0;
    static constexpr double checkAppVersionCD = 86400.0;
    static inline const std::string BuiltinVersionPath = "versionfile/Version";
    static inline const std::string PathFileName = "pathfileother.json";

    // The local model becomes the parsed built-in file.
    void InitImmediately() override;

    // Loads the local, then the remote copy; true once the remote copy was fetched and read. Answers at once
    // while both were loaded less than downloadRemoteVersionCD of game time ago.
    void LoadVersionFile(CompleteCallback onComplete);

    // Bundle key → remote MD5 of the group's bundles to download.
    OrderedMap<std::string> GetUpdateFilesDict(const std::string& groupName,
                                               const std::string& assetbundleName) const;
    // The keys of the same selection, whole-group hashes compared untrimmed.
    std::vector<std::string> GetUpdateFiles(const std::string& groupName,
                                            const std::string& assetbundleName) const;

    // Copies the remote entries of the downloaded bundle keys into the local model and saves it.
    void RefreshRemoteToLocal(const std::vector<std::string>& files);
    void RefreshRemoteToLocal(const std::string& groupName, const std::string& assetbundleName);

    bool IsNeedCopyFilesToDownloadPath() const;
    // The first-run copy: the download folder is emptied, the packed bundles `bundleNames` (without ".ab")
    // and the path map are copied out of the app package, and the local file is written. False when a
    // bundle that no whole-group update can bring back could not be copied (the local file is then not
    // written, so the next start copies again).
    void CopyFilesToDownloadPath(const std::vector<std::string>& bundleNames, CompleteCallback onComplete);
    // Writes the built-in text unchanged, plus a line break, as the local file.
    void SaveInitialVersionFileToDownloadPath();
    // The same, leaving out the entries of bundles that could not be copied so that the update lists them;
    // false (nothing written) when such a bundle belongs to a group without UpdateWholeGroup.
    bool SaveInitialVersionFileToDownloadPath(const std::vector<std::string>& failedBundles);
    void SaveVersionFile();
    std::shared_ptr<VersionInfo> LoadVersionFileInDownloadPath() const;

    // The first local entry with that key, walking the groups in order; an all-empty entry when none has it.
    AssetBundleInfo GetAssetBundleInfo(const std::string& name) const;
    std::vector<std::string> GetFilesInGroup(const std::string& groupName);
    const VersionItemInfo* GetGroupVersion(const std::string& groupName) const;
    std::shared_ptr<VersionInfo> GetLocalVersion() const { return localVersionFile; }
    std::shared_ptr<VersionInfo> GetRemoteVersion() const { return remoteVersionFile; }
    // The remote Version; empty while no remote model exists.
    std::string GetResRootVersion() const;
    int GetVersionCode() const;
    std::string GetResDesplayVersion() const;
    std::string RemoteVersionFileName() const;

    void StartOfflineMode();
    void StartProtect();
    void StartProtectAndMergeDownloadedVersions(const VersionInfo& downloaded);
    void EndProtect();
    bool IsAppInReview() const { return false; }
    int GetIOSVersionCodeOnline() const { return versionCodeOnline; }

    bool OfflineMode = false;
    bool ProtectMode = false;
    // Engine game time in seconds; 0 or below means never.
    double lastCheckAppVersionTime = -1.0;
    double lastDownloadRemoteVersionTime = -1.0;
    MirelSDK::AppUpdateResult versionStatus = MirelSDK::AppUpdateResult::Newest;
    int versionCodeOnline = -1;
    const std::string versionFileName = "Version.txt";

private:
    static engine::Routine LoadRoutine(engine::Ref<VersionManager> self, CompleteCallback onComplete);
    static engine::Routine LoadLocalRoutine(engine::Ref<VersionManager> self);
    static engine::Routine LoadRemoteRoutine(engine::Ref<VersionManager> self, CompleteCallback onComplete);
    static engine::Routine OfflineRoutine(engine::Ref<VersionManager> self);
    void OnRemoteLoaded(const std::optional<std::string>& body, const CompleteCallback& onComplete);

    OrderedMap<std::string> SelectUpdates(const std::string& groupName, const std::string& assetbundleName,
                                          bool trimWholeGroupHashes) const;
    bool IsFresh() const;
    std::string LocalFilePath() const;
    void WriteLocalFile(const std::string& text) const;

    // The parsed built-in file; an empty model when it is missing or unreadable (logged).
    static std::shared_ptr<VersionInfo> ParseBuiltin();
    static std::optional<std::string> BuiltinText();
    static void Notify(const CompleteCallback& onComplete, bool success);

    std::shared_ptr<VersionInfo> localVersionFile;
    std::shared_ptr<VersionInfo> remoteVersionFile;
};

// An SDK singleton, named as the SDK names its own (its host: "MirelSDK.VersionManager (Singleton)").
ENGINE_TYPE_NAME(VersionManager, "MirelSDK.VersionManager")

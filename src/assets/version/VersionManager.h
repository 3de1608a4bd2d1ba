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
    // and the path map are copied out of the app package, and the local file is written without the
    // bundles that could not be copied.
    void CopyFilesToDownloadPath(const std::vector<std::string>& bundleNames, CompleteCallback onComplete);
    // Writes the built-in text unchanged, plus a line break, as the local file.
    void SaveInitialVersionFileToDownloadPath();
    // The same, leaving out the entries of bundles (names without ".ab") that could not be copied, in every
    // group, in the written file and in the local model, so that the update or the on-demand check fetches
    // them; false when the built-in text is missing or unreadable.
    bool SaveInitialVersionFileToDownloadPath(const std::vector<std::string>& failedBundles);
    void SaveVersionFile();
    std::shared_ptr<VersionInfo> LoadVersionFileInDownloadPath() const;

    // For a downloaded bundle that failed to open: when its file is missing or its MD5 is not its local entry's,
    // the file is deleted and the entry dropped from the local model and file (logged), so that the next
    // update fetches it again; true then. False when the file matches its entry or no entry lists it.
    bool ForgetDamagedBundle(const std::string& bundleName);
    // How many bundles ForgetDamagedBundle has dropped in this run.
    int ForgottenBundleCount() const { return forgottenBundleCount; }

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

    // Drops the entries of the bundles (names without ".ab") from every group.
    static void DropEntries(VersionInfo& versions, const std::vector<std::string>& bundleNames);

    std::shared_ptr<VersionInfo> localVersionFile;
    std::shared_ptr<VersionInfo> remoteVersionFile;
    int forgottenBundleCount = 0;
};

// An SDK singleton, named as the SDK names its own (its host: "MirelSDK.VersionManager (Singleton)").
ENGINE_TYPE_NAME(VersionManager, "MirelSDK.VersionManager")

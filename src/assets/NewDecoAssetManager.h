#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/deco/AssetData.h"
#include "assets/deco/DecoAssetType.h"
#include "assets/deco/DecoBundleLoader.h"
#include "assets/deco/ResObject.h"
#include "assets/download/DownloadInfo.h"
#include "framework/GlobalSystem.h"
#include "framework/IInitable.h"
#include "platform/assets/Bundle.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TypeName.h"

// On-demand decoration resources: files named by server-relative paths, fetched from the resource server
// into the download folder when missing or outdated, deciphered, and their one asset handed out through
// ResObject handles over a reference-counted cache that a routine trims every 3 s. Every request calls
// back exactly once (null or false on failure) unless its handle was disposed first. Main thread only.
class NewDecoAssetManager : public GlobalSystem<NewDecoAssetManager>, public IInitable {
public:
    enum class RESTYPE : int32_t { DynRes = 0, ActivityRes = 1 };

    using DownloadCallback = std::function<void(bool success)>;
    using ProgressCallback = DownloadInfo::ProgressCallback;

    static constexpr float cleanInterval = 3.0f;
    static constexpr unsigned savedAssetOnClean = 3;
    static inline const std::string DummyMaterialBundleFile = "dummymaterial.ab";

    // The two folders that hold dynamic resources: the download folder + "/ui/remotedyn" and
    // + "/scene/remotedyn".
    static std::vector<std::string> _allDynResPath();

    NewDecoAssetManager();
    ~NewDecoAssetManager() override;

    void Init() override;
    void Release() override {}

    // The asset of type T of the dynamic resource at `fullUrl`. A cached sprite is served before this
    // returns; otherwise the file is fetched when missing (or, with needDownFormPoint, when its MD5 is not
    // `md5`) and loaded. An empty or unsafe address, or an exception, calls back with null at once and
    // gives no handle.
    template <class T>
    std::shared_ptr<ResObject> GetRes(const std::string& fullUrl, ResObject::ReadyCallback callback,
                                      ProgressCallback onProgressChange = nullptr, bool needDownFormPoint = false,
                                      const std::string& md5 = {}) {
        return GetResOfType(DecoAssetType::Of<T>(), fullUrl, std::move(callback), std::move(onProgressChange),
                            needDownFormPoint, md5);
    }
    std::shared_ptr<ResObject> GetResOfType(const DecoAssetType& type, const std::string& fullUrl,
                                            ResObject::ReadyCallback callback, ProgressCallback onProgressChange,
                                            bool needDownFormPoint, const std::string& md5);

    // Makes sure the file is in the download folder without loading it. Activity resources are fetched
    // from "activities/<activityId>" and stored without the activity id.
    void Download(RESTYPE restype, const std::string& fullUrl, DownloadCallback callback, bool needDownFormPoint,
                  const std::string& md5, const std::string& activityId = {});
    // Loads "dummymaterial.ab" once and keeps it; true when it is loaded.
    void LoadDummyMaterialAssetBundle(DownloadCallback callback);
    // Drops all but the `saveCount` most recently released unreferenced records.
    void CleanUnusedAsset(unsigned saveCount);
    // Deletes the dynamic-resource folders, then empties the cache.
    void ClearDownloadDir();
    bool CanClearAllRes() const { return false; }

    // The cache record of a relative path; null when there is none.
    std::shared_ptr<const AssetData> FindCached(const std::string& relativePath) const;
    const std::shared_ptr<engine::Bundle>& DummyMaterialAssetBundle() const { return _dummyMaterialAssetBundle; }

private:
    void _Download(RESTYPE restype, const std::string& fullUrl, DownloadCallback callback,
                   ProgressCallback onProgressChange, bool needStopBackStage, bool needDownFormPoint,
                   const std::string& md5, const std::string& activityId);
    void PlainDownload(const std::string& fullUrl, const std::string& relativePath, const std::string& localFile,
                       DownloadCallback callback, bool needStopBackStage);
    void DownResources(RESTYPE restype, const std::string& relativePath, const std::string& md5,
                       DownloadCallback callback, ProgressCallback onProgressChange, bool needStopBackStage,
                       const std::string& activityId);
    void OnResourcesDownloaded(const std::string& relativePath, DownloadResult result);
    void LoadFetched(const DecoAssetType& type, const std::string& relativePath, const std::string& localFile,
                     const std::shared_ptr<ResObject>& handle, const ResObject::ReadyCallback& callback);
    void StoreLoaded(const std::string& relativePath, const std::shared_ptr<engine::Object>& asset,
                     const std::shared_ptr<ResObject>& handle);
    // The download folder's file of a server-sent relative path; nullopt (logged) when it would leave it.
    static std::optional<std::string> AcceptedLocalFile(const std::string& relativePath);
    std::shared_ptr<AssetData> ServableFromCache(const DecoAssetType& type, const std::string& relativePath) const;
    static engine::Routine CleanRoutine(NewDecoAssetManager* manager, std::weak_ptr<bool> alive);

    std::map<std::string, std::shared_ptr<AssetData>> _allRes;
    std::map<std::string, engine::Clock::TimePoint> _dicDownTime;
    std::string _httpsHeadPath;
    std::vector<std::shared_ptr<AssetData>> _toBeCleaned;
    std::map<std::string, std::vector<DownloadCallback>> dicDownResAction;
    DecoBundleLoader _bundleLoader;
    std::shared_ptr<engine::Bundle> _dummyMaterialAssetBundle;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

ENGINE_TYPE_NAME(NewDecoAssetManager, "NewDecoAssetManager")

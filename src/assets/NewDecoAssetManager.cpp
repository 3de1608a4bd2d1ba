/*
 * Serves remote decoration assets by turning a URL into a relative path, which keys the cache, the
 * waiting callbacks and the download start times. A request first tries the cache, then makes sure
 * the file is on disk, then loads it through the bundle loader and stores the result in a shared
 * record handed to the handle. Downloads take one of two routes: a plain one that accepts an
 * existing file, and an MD5-checked one that merges simultaneous requests for a path. Asynchronous
 * callbacks hold a weak copy of _alive and test it before touching the manager.
 */
#include "assets/NewDecoAssetManager.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "assets/CustomDownloadSubsystem.h"
#include "assets/bundles/AssetUtils.h"
#include "assets/bundles/FilePathTools.h"
#include "assets/deco/ByLastUsingTime.h"
#include "assets/download/DownloadEvent.h"
#include "assets/deco/PathManager.h"
#include "assets/download/DownloadManager.h"
#include "assets/pictures/BackStageDownLoadManager.h"
#include "framework/DebugUtil.h"
#include "framework/RoutineManager.h"
#include "framework/utils/LoggedCall.h"
#include "platform/engine/Log.h"
#include "platform/engine/Sprite.h"

namespace fs = std::filesystem;

namespace {

// Calls the callback when it is set; what it throws is logged and goes no further.
template <class Callback, class... Args>
void CallBack(const Callback& callback, Args&&... args) {
    if (callback) LoggedCall("NewDecoAssetManager: a callback failed", [&] { callback(std::forward<Args>(args)...); });
}

}  // namespace

std::vector<std::string> NewDecoAssetManager::_allDynResPath() {
    const std::string folder = FilePathTools::DownloadFolder();
    return {folder + "/ui/remotedyn", folder + "/scene/remotedyn"};
}

NewDecoAssetManager::NewDecoAssetManager() = default;
NewDecoAssetManager::~NewDecoAssetManager() = default;

void NewDecoAssetManager::Init() {
    _httpsHeadPath = PathManager::Join(FilePathTools::AssetBundleDownloadPath(), PathManager::dynSubPath);
    // Without a RoutineManager no periodic trimming starts, and unreferenced records stay until
    // CleanUnusedAsset or ClearDownloadDir is called.
    if (RoutineManager::Instance != nullptr) {
        RoutineManager::Instance->StartRoutine(CleanRoutine(this, _alive));
    }
    DownloadManager::Instance()->SetMaxDownloadsCount(4);
}

// Static, with the manager passed as a plain pointer, because the coroutine can outlive it; the
// weak token tells whether the pointer may still be used.
engine::Routine NewDecoAssetManager::CleanRoutine(NewDecoAssetManager* manager, std::weak_ptr<bool> alive) {
    while (true) {
        co_await engine::Seconds{cleanInterval};
        // Tested after the wait, since the manager can be destroyed while the routine is
        // suspended.
        if (!alive.lock()) co_return;
        manager->CleanUnusedAsset(savedAssetOnClean);
    }
}

std::shared_ptr<ResObject> NewDecoAssetManager::GetResOfType(const DecoAssetType& type, const std::string& fullUrl,
                                                             ResObject::ReadyCallback callback,
                                                             ProgressCallback onProgressChange,
                                                             bool needDownFormPoint, const std::string& md5) {
    try {
        if (fullUrl.empty()) {
            MirelSDK::DebugUtil::LogError("传入的资源路径为空: " + fullUrl);
            CallBack(callback, nullptr);
            return nullptr;
        }
        const std::string relativePath = PathManager::GetRelativePathByFullUrl(fullUrl);
        const std::optional<std::string> localFile = AcceptedLocalFile(relativePath);
        // Without a local file name inside the download folder there is nowhere to store the
        // resource, so the request ends before a handle exists.
        if (!localFile) {
            CallBack(callback, nullptr);
            return nullptr;
        }
        // The handle carries the callback for the success case, where Load is given the record;
        // the failure branches call the callback directly.
        auto handle = std::make_shared<ResObject>(callback);
        if (std::shared_ptr<AssetData> cached = ServableFromCache(type, relativePath)) {
            handle->Load(cached);
            return handle;
        }
        // Passes true for needStopBackStage, so background downloads give way to an asset someone
        // is waiting for. The lambda owns the handle, which therefore lives until the download has
        // reported even if the caller drops its own pointer.
        _Download(
            RESTYPE::DynRes, fullUrl,
            [this, alive = std::weak_ptr<bool>(_alive), type, relativePath, localFile = *localFile, handle,
             callback](bool success) {
                // The manager is tested first and the handle second; a disposed handle gets no
                // callback, neither for success nor for failure.
                if (!alive.lock() || handle->Disposed()) return;
                if (!success) {
                    CallBack(callback, nullptr);
                    return;
                }
                LoadFetched(type, relativePath, localFile, handle, callback);
            },
            std::move(onProgressChange), true, needDownFormPoint, md5, {});
        return handle;
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("NewDecoAssetManager: GetRes of ") + fullUrl + " failed: " + error.what());
        CallBack(callback, nullptr);
        return nullptr;
    }
}

std::optional<std::string> NewDecoAssetManager::AcceptedLocalFile(const std::string& relativePath) {
    std::optional<std::string> localFile = PathManager::GetLocalSavePathByRelativePath(relativePath);
    if (!localFile) engine::Log::Warning("NewDecoAssetManager: refused the resource path \"" + relativePath + "\"");
    return localFile;
}

// A hit needs a sprite of the requested type whose texture is still live. A record holding another
// kind of asset, or a null one, counts as a miss and goes through the file and the loader again.
std::shared_ptr<AssetData> NewDecoAssetManager::ServableFromCache(const DecoAssetType& type,
                                                                  const std::string& relativePath) const {
    const auto found = _allRes.find(relativePath);
    if (found == _allRes.end()) return nullptr;
    const auto* sprite = dynamic_cast<const engine::Sprite*>(found->second->asset.get());
    return sprite != nullptr && sprite->HasLiveTexture() && type.matches(*sprite) ? found->second : nullptr;
}

void NewDecoAssetManager::LoadFetched(const DecoAssetType& type, const std::string& relativePath,
                                      const std::string& localFile, const std::shared_ptr<ResObject>& handle,
                                      const ResObject::ReadyCallback& callback) {
    _bundleLoader._LoadAsset(
        type, localFile,
        [this, alive = std::weak_ptr<bool>(_alive), relativePath, handle,
         callback](const std::shared_ptr<engine::Object>& asset) {
            // Repeats the test made after the download, because the manager may have gone or the
            // handle been disposed while the bundle was loading.
            if (!alive.lock() || handle->Disposed()) return;
            if (!asset) {
                CallBack(callback, nullptr);
                return;
            }
            StoreLoaded(relativePath, asset, handle);
        });
}

void NewDecoAssetManager::StoreLoaded(const std::string& relativePath, const std::shared_ptr<engine::Object>& asset,
                                      const std::shared_ptr<ResObject>& handle) {
    // An existing record is refilled instead of replaced, so whoever already shares it sees the
    // new asset and its reference count is kept.
    std::shared_ptr<AssetData>& record = _allRes[relativePath];
    if (!record) record = std::make_shared<AssetData>();
    // CleanUnusedAsset erases by this key, so it must equal the key of the map entry.
    record->resKey = relativePath;
    record->asset = asset;
    handle->Load(record);
}

void NewDecoAssetManager::Download(RESTYPE restype, const std::string& fullUrl, DownloadCallback callback,
                                   bool needDownFormPoint, const std::string& md5, const std::string& activityId) {
    if (fullUrl.empty()) {
        MirelSDK::DebugUtil::LogWarning("缺少资源: " + fullUrl);
        CallBack(callback, false);
        return;
    }
    // Passes no progress callback and false for needStopBackStage: a download without a waiting
    // asset does not pause the background tasks.
    _Download(restype, fullUrl, std::move(callback), nullptr, false, needDownFormPoint, md5, activityId);
}

void NewDecoAssetManager::_Download(RESTYPE restype, const std::string& fullUrl, DownloadCallback callback,
                                   ProgressCallback onProgressChange, bool needStopBackStage,
                                   bool needDownFormPoint, const std::string& md5, const std::string& activityId) {
    try {
        // The throw lands in the catch below, so an unknown type is logged and reported as false
        // like other failures.
        if (restype != RESTYPE::DynRes && restype != RESTYPE::ActivityRes) {
            throw std::invalid_argument("restype " + std::to_string(static_cast<int32_t>(restype)));
        }
        const std::string& folder = restype == RESTYPE::DynRes ? PathManager::dynSubPath : PathManager::ActivityResPath;
        // Cuts the server base and the type's folder off the address: base + "/" + folder +
        // "/a/b.ab" leaves "a/b.ab", used for the local file and as the map key.
        const std::string relativePath =
            PathManager::RemoveAll(fullUrl, FilePathTools::AssetBundleDownloadPath() + "/" + folder + "/");
        const std::optional<std::string> localFile = AcceptedLocalFile(relativePath);
        if (!localFile) {
            CallBack(callback, false);
            return;
        }
        if (!needDownFormPoint) {
            PlainDownload(fullUrl, relativePath, *localFile, std::move(callback), needStopBackStage);
            return;
        }
        // BuildFileMd5 gives nullopt for a missing or unreadable file, which differs from any
        // string, so even an empty md5 leads to a download then. The comparison is exact,
        // including the case of the hex digits.
        if (AssetUtils::BuildFileMd5(*localFile) == md5) {
            CallBack(callback, true);
            return;
        }
        DownloadEvent::Report(BiEventHome::GAME_EVENT_DOWNLOAD_START, fullUrl);
        // Start time for the duration sent with the finish report.
        _dicDownTime[relativePath] = engine::Clock::LocalNow();
        // The outdated copy is removed before the fetch. A file that is not there is no error for
        // remove; a real failure throws and ends the request with false.
        fs::remove(*localFile);
        DownResources(restype, relativePath, md5, std::move(callback), std::move(onProgressChange), needStopBackStage,
                      activityId);
    } catch (const std::exception& error) {
        engine::Log::Error("NewDecoAssetManager: download of " + fullUrl + " failed: " + error.what());
        CallBack(callback, false);
    }
}

void NewDecoAssetManager::PlainDownload(const std::string& fullUrl, const std::string& relativePath,
                                        const std::string& localFile, DownloadCallback callback,
                                        bool needStopBackStage) {
    _dicDownTime[relativePath] = engine::Clock::LocalNow();
    std::error_code status;
    // Existence is enough on this route; the content is not compared with anything. An error while
    // checking counts as "not there" and leads to a download.
    if (fs::exists(localFile, status)) {
        CallBack(callback, true);
        return;
    }
    DownloadEvent::Report(BiEventHome::GAME_EVENT_DOWNLOAD_START, fullUrl);
    if (needStopBackStage) BackStageDownLoadManager::Instance().StopTask();
    try {
        CustomDownloadSubsystem::Registered().Download(
            fullUrl,
            [callback](bool success, engine::HttpResponse*) {
                // Background downloads restart before the callback runs, on success and failure
                // alike.
                BackStageDownLoadManager::Instance().StartTask();
                CallBack(callback, success);
            },
            true);
    } catch (const std::exception& error) {
        engine::Log::Error("NewDecoAssetManager: cannot queue " + fullUrl + ": " + error.what());
        BackStageDownLoadManager::Instance().StartTask();
        CallBack(callback, false);
    }
}

void NewDecoAssetManager::DownResources(RESTYPE restype, const std::string& relativePath, const std::string& md5,
                                        DownloadCallback callback, ProgressCallback onProgressChange,
                                        bool needStopBackStage, const std::string& activityId) {
    // A download of this path is already under way, so the request just joins its waiters; its own
    // md5, progress callback and activity id are not used.
    if (const auto waiting = dicDownResAction.find(relativePath); waiting != dicDownResAction.end()) {
        waiting->second.push_back(std::move(callback));
        return;
    }
    const std::string folder = restype == RESTYPE::DynRes
                                   ? PathManager::dynSubPath
                                   : PathManager::ActivityResPath + "/" + activityId;
    // Registered before the download starts, so that a completion raised from within the call, or
    // the catch below, finds the waiter.
    dicDownResAction[relativePath].push_back(std::move(callback));
    if (needStopBackStage) BackStageDownLoadManager::Instance().StopTask();
    try {
        DownloadManager::Instance()->DownloadInSeconds(
            folder, relativePath, md5,
            [this, alive = std::weak_ptr<bool>(_alive), relativePath](const std::shared_ptr<DownloadInfo>& info) {
                if (alive.lock()) OnResourcesDownloaded(relativePath, info->result);
            },
            std::move(onProgressChange));
    } catch (const std::exception& error) {
        engine::Log::Error("NewDecoAssetManager: cannot queue " + relativePath + ": " + error.what());
        // Takes the normal completion path so that the waiters hear false and the entry is
        // removed; a leftover entry would make later requests wait for a download that was not
        // queued.
        OnResourcesDownloaded(relativePath, DownloadResult::Failed);
    }
}

void NewDecoAssetManager::OnResourcesDownloaded(const std::string& relativePath, DownloadResult result) {
    // Reporting has its own try block, so an exception in it cannot keep the waiters from being
    // called.
    try {
        if (result != DownloadResult::Success) {
            MirelSDK::DebugUtil::LogError("下载失败：" + relativePath);
            DownloadEvent::Report(BiEventHome::GAME_EVENT_DOWNLOAD_FAILURE, relativePath);
        } else if (const auto started = _dicDownTime.find(relativePath); started != _dicDownTime.end()) {
            DownloadEvent::Report(BiEventHome::GAME_EVENT_DOWNLOAD_FINISH, relativePath,
                                  DownloadEvent::SecondsSince(started->second));
            _dicDownTime.erase(started);
        }
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("NewDecoAssetManager: download report failed: ") + error.what());
    }
    // The list is moved out and its entry erased before anyone is called. A callback that asks for
    // the same path again then starts a new download instead of growing the list being walked.
    std::vector<DownloadCallback> callbacks;
    if (const auto waiting = dicDownResAction.find(relativePath); waiting != dicDownResAction.end()) {
        callbacks = std::move(waiting->second);
        dicDownResAction.erase(waiting);
    }
    for (const DownloadCallback& callback : callbacks) CallBack(callback, result == DownloadResult::Success);
    BackStageDownLoadManager::Instance().StartTask();
}

void NewDecoAssetManager::LoadDummyMaterialAssetBundle(DownloadCallback callback) {
    if (_dummyMaterialAssetBundle) {
        CallBack(callback, true);
        return;
    }
    _bundleLoader._LoadAssetBundle(
        DummyMaterialBundleFile,
        [this, alive = std::weak_ptr<bool>(_alive), callback](const std::shared_ptr<engine::Bundle>& bundle) {
            if (!alive.lock()) return;
            // Two calls may both start loading before the first finishes; the bundle that arrives
            // first is kept, and the later caller still gets true.
            if (bundle && !_dummyMaterialAssetBundle) _dummyMaterialAssetBundle = bundle;
            CallBack(callback, bundle != nullptr);
        });
}

// Collects the records with no references, sorts them by last use and drops from the front. With
// five such records and a saveCount of 3, dropCount is 2 and the first two go.
void NewDecoAssetManager::CleanUnusedAsset(unsigned saveCount) {
    try {
        for (const auto& [key, record] : _allRes) {
            if (record->refCount < 1) _toBeCleaned.push_back(record);
        }
        // Also guards the unsigned subtraction below, which would wrap around if fewer records
        // than saveCount were found.
        if (_toBeCleaned.size() <= saveCount) {
            _toBeCleaned.clear();
            return;
        }
        std::stable_sort(_toBeCleaned.begin(), _toBeCleaned.end(), ByLastUsingTime{});
        const std::size_t dropCount = _toBeCleaned.size() - saveCount;
        for (std::size_t i = 0; i < dropCount; ++i) {
            // Cleared explicitly because others may still share the record, for instance through
            // FindCached, and would otherwise keep the asset in memory.
            _toBeCleaned[i]->asset = nullptr;
            // The key string lives inside the record, which _toBeCleaned keeps alive while the map
            // entry is erased.
            _allRes.erase(_toBeCleaned[i]->resKey);
        }
        _toBeCleaned.clear();
    } catch (const std::exception& error) {
        // The list is a member, so it must be emptied on this path too, or its records would carry
        // over into the next pass.
        _toBeCleaned.clear();
        engine::Log::Error(std::string("NewDecoAssetManager: CleanUnusedAsset failed: ") + error.what());
    }
}

void NewDecoAssetManager::ClearDownloadDir() {
    try {
        for (const std::string& folder : _allDynResPath()) {
            if (fs::exists(folder)) fs::remove_all(folder);
        }
        // Reached when the folders are gone; if a deletion throws, the cache keeps its records.
        // Referenced records leave the map as well.
        _allRes.clear();
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("NewDecoAssetManager: ClearDownloadDir failed: ") + error.what());
    }
}

// Returns the record as it stands, without the type and texture tests of ServableFromCache.
std::shared_ptr<const AssetData> NewDecoAssetManager::FindCached(const std::string& relativePath) const {
    const auto found = _allRes.find(relativePath);
    return found == _allRes.end() ? nullptr : found->second;
}

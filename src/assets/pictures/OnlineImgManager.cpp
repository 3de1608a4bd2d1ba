/*
 * Delivers pictures by address as textures or sprites, from the disk cache when possible and
 * otherwise by download. LoadImage tries the local file first unless told to refresh; a download
 * is saved by SaveToCache and then decoded from that file, so both ways end in DecodeFile.
 * `_onlineImgs` remembers the files saved since the start or the last Reset, and `_dicDownTime`
 * the start times for the reports. Foreground downloads stop the background queue and let it go on
 * when they end.
 */
#include "assets/pictures/OnlineImgManager.h"

#include <exception>
#include <filesystem>
#include <utility>

#include "assets/CustomDownloadSubsystem.h"
#include "assets/bundles/FilePathTools.h"
#include "assets/download/DownloadEvent.h"
#include "assets/pictures/BackStageDownLoadManager.h"
#include "framework/DebugUtil.h"
#include "framework/Texture2DFactory.h"
#include "framework/utils/LoggedCall.h"
#include "platform/assets/FileBytes.h"
#include "platform/crypto/Hash.h"
#include "platform/engine/Log.h"
#include "platform/http/HttpResponse.h"

namespace fs = std::filesystem;

namespace {

// Calls the callback when it is set; what it throws is logged and goes no further.
template <class Callback, class... Args>
void CallBack(const Callback& callback, Args&&... args) {
    // Several callers are inside a try block whose catch also reports failure. A callback's own
    // exception must not get there, or it would be called a second time with false.
    if (callback) LoggedCall("OnlineImgManager: a callback failed", [&] { callback(std::forward<Args>(args)...); });
}

// The picture in `file` decoded into a texture named by the address; null when it is missing or no image.
std::shared_ptr<engine::Texture2D> DecodeFile(const std::string& url, const std::string& file) {
    const std::optional<engine::crypto::Bytes> bytes = engine::FileBytes::Read(file);
    if (!bytes) return nullptr;
    std::shared_ptr<engine::Texture2D> texture = Texture2DFactory::Registered().CreateTexture(url, -1, -1);
    return texture->LoadImage(*bytes) ? texture : nullptr;
}

}  // namespace

OnlineImgManager& OnlineImgManager::Instance() {
    static OnlineImgManager instance;
    return instance;
}

std::string OnlineImgManager::cacheDiskPath() const {
    return FilePathTools::DownloadFolder() + "/" + CacheFolderName;
}

std::string OnlineImgManager::CacheFileOf(const std::string& url) const {
    // Files saved earlier in this run are found by their record. Others get the path worked out
    // from the address, which is how pictures from a previous run are found again.
    if (const auto saved = _onlineImgs.find(url); saved != _onlineImgs.end()) return saved->second;
    return HashedCacheFile(url);
}

std::string OnlineImgManager::HashedCacheFile(const std::string& url) const {
    // The hash turns an address of any length, with slashes and query marks, into one plain file
    // name that is the same on each run.
    return cacheDiskPath() + "/" + engine::crypto::Hash::Md5Hex(url);
}

void OnlineImgManager::LoadImage(const std::string& url, TextureCallback callback, bool forceUpdateCache) {
    if (forceUpdateCache) {
        // The cached file is not consulted. If the download fails, the callback gets a failure
        // even though an older file may still be on disk.
        DownloadThenLoad(url, std::move(callback));
    } else {
        _LocalLoad(url, std::move(callback));
    }
}

std::shared_ptr<ResObject> OnlineImgManager::LoadImage(const std::string& url, SpriteCallback callback,
                                                      bool forceUpdateCache) {
    auto handle = std::make_shared<ResObject>();
    // The lambda's texture parameter selects the other LoadImage overload. With a cached picture
    // the lambda runs before this call returns, so the handle may come back already loaded.
    LoadImage(
        url,
        [handle, url, callback = std::move(callback)](bool success,
                                                      const std::shared_ptr<engine::Texture2D>& texture) {
            // A handle disposed while the picture was on its way cancels the delivery: the
            // callback is not called at all.
            if (handle->Disposed()) return;
            std::shared_ptr<engine::Sprite> sprite = success ? _CreateSprite(texture) : nullptr;
            CallBack(callback, sprite != nullptr, sprite);
            // The callback has had its failure by now, and the handle stays without an asset.
            if (!sprite) return;
            auto record = std::make_shared<AssetData>();
            record->resKey = url;
            record->asset = sprite;
            handle->Load(record);
        },
        forceUpdateCache);
    return handle;
}

void OnlineImgManager::LoadSmallBigImage(const RoomDetail& roomSolution, SpriteCallback callback,
                                         bool forceUpdateCache) {
    // Asks for the small picture first and for the full one only if that fails. A failure of the
    // small one is not passed on, so the callback hears one result: the small sprite, the full
    // sprite, or the failure of the full one.
    LoadImage(
        roomSolution.small_result_img_url(),
        [this, fullUrl = roomSolution.result_img_url(), callback, forceUpdateCache](
            bool success, const std::shared_ptr<engine::Sprite>& sprite) {
            if (success) {
                if (callback) callback(true, sprite);
            } else {
                LoadImage(fullUrl, callback, forceUpdateCache);
            }
        },
        forceUpdateCache);
}

void OnlineImgManager::_LocalLoad(const std::string& url, TextureCallback callback) {
    // An error from the file system, for example when the file cannot be removed, ends as a failed
    // load, so the caller still gets an answer.
    try {
        const std::string file = CacheFileOf(url);
        if (fs::exists(file)) {
            if (std::shared_ptr<engine::Texture2D> texture = DecodeFile(url, file)) {
                CallBack(callback, true, texture);
                return;
            }
            engine::Log::Warning("OnlineImgManager: the cached picture of " + url + " does not decode; downloads it again");
            // Removed before the new download, which may fail: the background queue takes an
            // existing cache file as done and would skip this picture from then on.
            fs::remove(file);
        }
        DownloadThenLoad(url, std::move(callback));
    } catch (const std::exception& error) {
        engine::Log::Error("OnlineImgManager: LoadImage of " + url + " failed: " + error.what());
        CallBack(callback, false, nullptr);
    }
}

void OnlineImgManager::DownloadThenLoad(const std::string& url, TextureCallback callback) {
    DownloadImage(
        url,
        [this, url, callback = std::move(callback)](bool success) {
            if (!success) {
                CallBack(callback, false, nullptr);
                return;
            }
            try {
                // Reads back the file just saved. A reply that is no image is saved too, but
                // decodes to null and is reported as a failure; the next load without a refresh
                // then removes it.
                std::shared_ptr<engine::Texture2D> texture = DecodeFile(url, CacheFileOf(url));
                CallBack(callback, texture != nullptr, texture);
            } catch (const std::exception& error) {
                engine::Log::Error("OnlineImgManager: LoadImage of " + url + " failed: " + error.what());
                CallBack(callback, false, nullptr);
            }
        },
        true);
}

void OnlineImgManager::DownloadImage(const std::string& url, DownloadCallback callback, bool needStopBackStage) {
    DownloadEvent::Report(BiEventHome::GAME_EVENT_DOWNLOAD_START, url);
    // OnDownloaded measures the duration from this time. A second download of the same address
    // overwrites it.
    _dicDownTime[url] = engine::Clock::LocalNow();
    // The background queue itself calls with false, as stopping would keep it from going on to its
    // next task.
    if (needStopBackStage) BackStageDownLoadManager::Instance().StopTask();
    try {
        CustomDownloadSubsystem::Registered().Download(
            url,
            [this, url, callback](bool success, engine::HttpResponse* response) {
                // Success without a response has no body to save and counts as a failure.
                if (success && response != nullptr) {
                    OnDownloaded(url, response->Body(), callback);
                } else {
                    CallBack(callback, false);
                }
                // Runs after success and failure alike, or a failed picture would leave the
                // background queue stopped. It does nothing when the queue was not stopped.
                BackStageDownLoadManager::Instance().StartTask();
            },
            false);
    } catch (const std::exception& error) {
        // The download could not even be started, so the failure report and the restart of the
        // queue are done here.
        engine::Log::Error("OnlineImgManager: cannot download " + url + ": " + error.what());
        CallBack(callback, false);
        BackStageDownLoadManager::Instance().StartTask();
    }
}

void OnlineImgManager::OnDownloaded(const std::string& url, const std::string& body, const DownloadCallback& callback) {
    try {
        DownloadEvent::Report(BiEventHome::GAME_EVENT_DOWNLOAD_FINISH, url,
                              DownloadEvent::SecondsSince(_dicDownTime[url]));
        // True is reported only once the file is in place, because the callback in
        // DownloadThenLoad opens it straight away.
        SaveToCache(url, body);
    } catch (const std::exception& error) {
        engine::Log::Error("OnlineImgManager: cannot save the picture of " + url + ": " + error.what());
        CallBack(callback, false);
        return;
    }
    CallBack(callback, true);
}

void OnlineImgManager::SaveToCache(const std::string& url, const std::string& body) {
    fs::create_directories(cacheDiskPath());
    const std::string file = HashedCacheFile(url);
    // Written beside the cache file and moved over it, so that a reader never finds half a picture.
    const std::string partial = file + ".temp";
    engine::FileBytes::Write(partial, engine::crypto::AsBytes(body));
    fs::rename(partial, file);
    // Recorded after the rename, so a failed write or move leaves no record of a file that is not
    // there.
    _onlineImgs[url] = file;
    MirelSDK::DebugUtil::Log("file saved, url = " + url + ", file = " + file);
}

std::shared_ptr<engine::Sprite> OnlineImgManager::_CreateSprite(const std::shared_ptr<engine::Texture>& texture) {
    // No texture gives no sprite, which the sprite overload of LoadImage passes on as a failure.
    if (!texture) return nullptr;
    try {
        // The sprite covers the whole texture: one of 640 by 480 gets the rectangle 0, 0, 640,
        // 480.
        return std::make_shared<engine::Sprite>(
            texture->Name(), texture,
            engine::Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
            glm::vec2(0, 0));
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("OnlineImgManager: _CreateSprite failed: ") + error.what());
        return nullptr;
    }
}

void OnlineImgManager::Reset() {
    // Only the records in memory go. The files stay on disk and are still found through the hashed
    // path.
    _onlineImgs.clear();
    _dicDownTime.clear();
}

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "assets/deco/ResObject.h"
#include "home/home_common.pb.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"

// Design pictures by address: served from the picture cache folder "room_img" when the file is there
// and decodes, downloaded into it otherwise. Each address has its own cache file, named by a hash of the
// whole address (CacheFileOf). Every load calls back exactly once. Main thread only.
class OnlineImgManager {
public:
    using TextureCallback = std::function<void(bool success, const std::shared_ptr<engine::Texture2D>& texture)>;
    using SpriteCallback = std::function<void(bool success, const std::shared_ptr<engine::Sprite>& sprite)>;
    using DownloadCallback = std::function<void(bool success)>;

    static inline const std::string CacheFolderName = "room_img";

    static OnlineImgManager& Instance();

    // The download folder + "/room_img".
    std::string cacheDiskPath() const;
    // The cache file of a picture address; every reader of the picture cache looks files up here.
    std::string CacheFileOf(const std::string& url) const;

    // The picture as a texture: from the cache unless forceUpdateCache, else (or when the cached file
    // does not decode) downloaded first.
    void LoadImage(const std::string& url, TextureCallback callback, bool forceUpdateCache);
    // The same as a sprite; the returned handle holds the sprite once it is ready. A disposed handle's
    // callback is not called.
    std::shared_ptr<ResObject> LoadImage(const std::string& url, SpriteCallback callback, bool forceUpdateCache);
    // The design's small picture (small_result_img_url), falling back to the full one (result_img_url)
    // when that fails; the handles stay with the loads.
    void LoadSmallBigImage(const RoomDetail& roomSolution, SpriteCallback callback, bool forceUpdateCache);
    // Downloads the picture into its cache file (overwriting); with needStopBackStage the background
    // prefetch pauses meanwhile. The prefetch is resumed afterwards in every case.
    void DownloadImage(const std::string& url, DownloadCallback callback, bool needStopBackStage);

    // The cached file as a texture; false when it is missing or does not decode.
    void _LocalLoad(const std::string& url, TextureCallback callback);
    // A sprite over the whole texture with pivot (0, 0), named like it; null for no texture.
    static std::shared_ptr<engine::Sprite> _CreateSprite(const std::shared_ptr<engine::Texture>& texture);

    // Forgets what this run recorded (tests).
    void Reset();

private:
    OnlineImgManager() = default;

    // The cache folder's file for the address: its hash, so that every address has a file of its own.
    std::string HashedCacheFile(const std::string& url) const;
    void DownloadThenLoad(const std::string& url, TextureCallback callback);
    void OnDownloaded(const std::string& url, const std::string& body, const DownloadCallback& callback);
    void SaveToCache(const std::string& url, const std::string& body);

    // Pictures saved during this run: address -> cache file.
    std::unordered_map<std::string, std::string> _onlineImgs = std::unordered_map<std::string, std::string>(32);
    std::map<std::string, engine::Clock::TimePoint> _dicDownTime;
};

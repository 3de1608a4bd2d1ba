#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/Manager.h"
#include "framework/sdkfiles/SharedBytes.h"
#include "platform/crypto/Bytes.h"
#include "platform/http/HttpRequest.h"

namespace MirelSDK {

// Fetches files by URL with a streamed GET, keeps successful downloads in FileMemoryCacheManager, and
// merges concurrent requests for one URL into one download. Main thread only; callbacks run on the main
// thread, never while a lock is held.
class NetworkFileIOManager : public Manager<NetworkFileIOManager> {
public:
    using FileResponse = std::function<void(bool success, const SharedBytes& bytes, std::int32_t statusCode)>;

    static constexpr std::int32_t streamFragmentSize = 1048576;
    static constexpr std::int32_t timeout = 60;  // seconds
    // Bounds of the HTTP client's disk cache, handed to its maintenance at start.
    static constexpr std::uint64_t maxCacheSize = 104857600;
    static constexpr std::int32_t maxCacheDays = 7;

    void InitImmediately() override;

    // "" for an empty URL, else the MD5 of its UTF-8 bytes in 32 lower-case hexadecimal digits.
    static std::string Url2Key(const std::string& url);

    // The cached bytes at once (also handed to onResponse as (true, bytes, 0)); otherwise null, and
    // onResponse (which may be empty) is called once when the download of `url` ends. Null for an
    // empty URL, with nothing called back.
    SharedBytes GetFileBytesWithUrl(const std::string& url, FileResponse onResponse);
    // Forgets the callers waiting for `url`; its download goes on and still fills the memory cache.
    void RemoveGetFileBytesResponse(const std::string& url);

private:
    // The bytes of one download so far.
    struct Download {
        std::string url;
        std::string key;
        engine::crypto::Bytes bytes;
    };

    engine::Routine _DownloadRoutine(std::string url, std::string key);
    static void _OnRequestReport(const engine::Ref<NetworkFileIOManager>& self,
                                 const std::shared_ptr<Download>& download, engine::HttpRequest& request,
                                 engine::HttpResponse* response);
    void _OnDownloadEnded(Download& download, engine::HttpResponse* response);
    // Takes the key's callers out of the waiting map and calls them with the outcome.
    void _Answer(const std::string& key, bool success, const SharedBytes& bytes, std::int32_t statusCode);

    std::unordered_map<std::string, std::vector<FileResponse>> downloadingActions;
    std::shared_mutex rwLockOfDownloadingActions;
};
ENGINE_REGISTER_COMPONENT(NetworkFileIOManager, "MirelSDK.NetworkFileIOManager")

}  // namespace MirelSDK

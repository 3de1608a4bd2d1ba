/*
 * Fetches file bytes by URL, from the memory cache when held there and otherwise by HTTP, with
 * requests for the same URL sharing a running download. GetFileBytesWithUrl queues the callback
 * under the URL's key and starts the routine for the first request; reports from the request
 * collect the fragments, and _OnDownloadEnded caches a success and lets _Answer call the waiting
 * callbacks. The lock guards the table of waiting callbacks.
 */
#include "framework/sdkfiles/NetworkFileIOManager.h"

#include <mutex>

#include "framework/DebugUtil.h"
#include "framework/sdkfiles/FileMemoryCacheManager.h"
#include "platform/crypto/Hash.h"
#include "platform/engine/Routine.h"
#include "platform/http/HttpClient.h"

namespace MirelSDK {

void NetworkFileIOManager::InitImmediately() {
    engine::HttpClient::BeginDiskCacheMaintenance(maxCacheDays, maxCacheSize);
    DebugUtil::Log("http cache is support : {0}", engine::HttpClient::DiskCacheSupported());
    DebugUtil::Log("http cache path : " + engine::HttpClient::DiskCachePath());
}

std::string NetworkFileIOManager::Url2Key(const std::string& url) {
    return url.empty() ? std::string() : engine::crypto::Hash::Md5Hex(url);
}

SharedBytes NetworkFileIOManager::GetFileBytesWithUrl(const std::string& url, FileResponse onResponse) {
    if (url.empty()) {
        DebugUtil::LogWarning("GetFileBytesWithUrl url is null or empty");
        return nullptr;
    }
    const std::string key = Url2Key(url);
    if (SharedBytes cached = Manager<FileMemoryCacheManager>::Instance()->GetDataFromMemoryCache(key)) {
        // On a hit the callback runs before this function returns, with status code 0 since no
        // reply was involved; callers must judge by the success flag.
        if (onResponse) onResponse(true, cached, 0);
        return cached;
    }
    bool startDownload = false;
    {
        std::unique_lock lock(rwLockOfDownloadingActions);
        // Only the request that adds the key starts the download; later ones just join the list.
        // An empty callback is queued too and skipped in _Answer.
        auto [waiting, added] = downloadingActions.try_emplace(key);
        waiting->second.push_back(std::move(onResponse));
        startDownload = added;
    }
    if (startDownload && !StartRoutine(_DownloadRoutine(url, key))) {
        DebugUtil::LogError("download unfinished : " + url);
        // Removes the key again; otherwise later requests would wait for a download that never
        // began.
        _Answer(key, false, std::make_shared<const engine::crypto::Bytes>(), 0);
    }
    return nullptr;
}

void NetworkFileIOManager::RemoveGetFileBytesResponse(const std::string& url) {
    if (url.empty()) return;
    std::unique_lock lock(rwLockOfDownloadingActions);
    // The key stays: later requests join the download still running instead of starting another.
    if (auto waiting = downloadingActions.find(Url2Key(url)); waiting != downloadingActions.end()) {
        // Drops the callbacks of everyone waiting for this URL, not just one.
        waiting->second.clear();
    }
}

engine::Routine NetworkFileIOManager::_DownloadRoutine(std::string url, std::string key) {
    // url is copied here because it is moved into the request below. The report callback shares
    // ownership of this buffer, as the routine does not wait for the download to end.
    auto download = std::make_shared<Download>(Download{url, std::move(key), {}});
    auto request =
        engine::HttpRequest::Create(engine::HttpMethod::Get, std::move(url),
                                    [self = SelfRef<NetworkFileIOManager>(), download](
                                        engine::HttpRequest& request, engine::HttpResponse* response) {
                                        _OnRequestReport(self, download, request, response);
                                    });
    request->EnableStreaming(streamFragmentSize);
    request->SetTimeout(engine::HttpRequest::Seconds(timeout));
    request->Send();
    co_await engine::NextFrame{};
}

void NetworkFileIOManager::_OnRequestReport(const engine::Ref<NetworkFileIOManager>& self,
                                            const std::shared_ptr<Download>& download,
                                            engine::HttpRequest& request, engine::HttpResponse* response) {
    if (response) {
        for (const std::string& fragment : response->TakeStreamedFragments()) {
            download->bytes.insert(download->bytes.end(), fragment.begin(), fragment.end());
        }
    }
    // Reports can come before the request is done, and those only add bytes. With the manager
    // gone, nobody is answered.
    if (!request.IsDone() || !self) return;
    self->_OnDownloadEnded(*download, response);
}

void NetworkFileIOManager::_OnDownloadEnded(Download& download, engine::HttpResponse* response) {
    auto bytes = std::make_shared<const engine::crypto::Bytes>(std::move(download.bytes));
    if (!response) {
        DebugUtil::LogError("download unfinished : " + download.url);
        _Answer(download.key, false, bytes, 0);
        return;
    }
    const bool success = response->IsSuccess();
    const std::int32_t statusCode = response->StatusCode();
    DebugUtil::Log("download finished : {0} , isSuccess : {1} , StatusCode : {2}", download.url, success,
                   statusCode);
    // Only a success is kept: a failed reply must not be served later as the file.
    if (success) Manager<FileMemoryCacheManager>::Instance()->AddDataToMemoryCache(download.key, bytes);
    // Answering comes after caching: once the key is gone, a new request can find the bytes in the
    // cache instead of downloading again.
    _Answer(download.key, success, bytes, statusCode);
}

void NetworkFileIOManager::_Answer(const std::string& key, bool success, const SharedBytes& bytes,
                                   std::int32_t statusCode) {
    // Callbacks are moved out and run after the lock is released, because one may request a file
    // itself and would block on this lock.
    std::vector<FileResponse> callbacks;
    {
        std::unique_lock lock(rwLockOfDownloadingActions);
        if (auto waiting = downloadingActions.find(key); waiting != downloadingActions.end()) {
            callbacks = std::move(waiting->second);
            downloadingActions.erase(waiting);
        }
    }
    for (const FileResponse& callback : callbacks) {
        if (callback) callback(success, bytes, statusCode);
    }
}

}  // namespace MirelSDK

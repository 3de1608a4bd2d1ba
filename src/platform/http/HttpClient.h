#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/http/HttpRequest.h"

namespace engine {

class Engine;

// The bounds handed to the disk-cache maintenance of the HTTP client.
struct HttpDiskCacheBounds {
    int maxAgeDays = 0;
    std::uint64_t maxSizeBytes = 0;
};

// Runs the sent HttpRequests of one engine over one libcurl multi handle: polled first in every frame
// (Engine::AddPoller), where transfers advance and every callback runs, and waiting on the sockets between
// frames (Engine::SetIdleWaiter) so that RunUntil sleeps instead of spinning while replies are on their way.
// A streamed request runs on a thread of its own (StreamedTransfer), so its bytes keep arriving between
// frames; the poll takes in what arrived, and its callbacks still run there, on the main thread.
// Made on first use for the current engine and owned by that engine's poller: destroying the engine drops
// the requests still running without calling them back. Main thread only.
class HttpClient {
public:
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client of the current engine (throws std::logic_error when there is no engine).
    static HttpClient& Current();

    // Test setting: every connect and total time-out is multiplied by `scale` when a request is sent
    // (1 by default), so that tests can make real-time time-outs short.
    static void SetTimeoutScale(double scale) { s_timeoutScale = scale; }
    static double TimeoutScale() { return s_timeoutScale; }

    // Runs `request` (built, not sent) to its end on the calling thread, outside the frame loop and
    // without calling its callback: the response, or null with `error` set to why there is none.
    static std::unique_ptr<HttpResponse> Perform(const HttpRequest& request, std::string& error);

    // This client keeps no disk cache, so the maintenance of one has nothing to do: the bounds are only
    // kept for DiskCacheMaintenanceBounds. DiskCacheSupported is false and DiskCachePath empty.
    static void BeginDiskCacheMaintenance(int maxAgeDays, std::uint64_t maxSizeBytes);
    static HttpDiskCacheBounds DiskCacheMaintenanceBounds() { return s_diskCacheBounds; }
    static bool DiskCacheSupported() { return false; }
    static std::string DiskCachePath() { return {}; }

    // Requests sent and not yet called back with their end state.
    std::size_t ActiveCount() const { return _active.size(); }

private:
    friend class HttpRequest;

    explicit HttpClient(Engine& engine);

    void Start(const std::shared_ptr<HttpRequest>& request);
    void Abort(HttpRequest& request);
    void Poll();
    void WaitForActivity(double maxSeconds);
    void ConcludeFinishedTransfers();
    // Takes in what the streamed requests' own threads received, and concludes those that ended.
    void SyncStreamedTransfers();
    void Deliver(const std::shared_ptr<HttpRequest>& request);

    static long ScaledMilliseconds(HttpRequest::Seconds timeout);

    static inline double s_timeoutScale = 1.0;
    static inline HttpDiskCacheBounds s_diskCacheBounds;
    static inline std::vector<std::weak_ptr<HttpClient>> s_clients;

    Engine* _engine;
    CURLM* _multi;
    std::vector<std::shared_ptr<HttpRequest>> _active;
};

}  // namespace engine

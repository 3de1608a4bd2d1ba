#pragma once

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <thread>

#include "platform/http/CurlTransfer.h"

namespace engine {

class HttpRequest;

// The transfer of a streamed request on a thread of its own, so that a large reply keeps arriving between
// frames instead of one read a frame: the request's CurlTransfer runs there over a multi handle of its own,
// and the main thread takes what has arrived once a frame (Sync). Every arrival and the end wake `wake`
// (the client's multi handle), so a wait on the client's sockets returns. Destroying it stops the transfer
// and waits for the thread. Created and used on the main thread.
class StreamedTransfer {
public:
    // Throws std::runtime_error when libcurl refuses the set-up.
    StreamedTransfer(const HttpRequest& request, long connectTimeoutMs, long timeoutMs, CURLM* wake);
    ~StreamedTransfer();
    StreamedTransfer(const StreamedTransfer&) = delete;
    StreamedTransfer& operator=(const StreamedTransfer&) = delete;

    // Moves the status, headers and fragments that have arrived into `visible` (made at the first status
    // line; dropped again when the transfer ends without a reply). True once the transfer has ended, when
    // Outcome() holds its end.
    bool Sync(std::unique_ptr<HttpResponse>& visible);
    const CurlTransfer::Outcome& Outcome() const { return _outcome; }

private:
    void Run();

    CurlTransfer _transfer;
    CURLM* _multi;
    CURLM* _wake;
    std::mutex _mutex;
    bool _stopping = false;
    bool _ended = false;
    CurlTransfer::Outcome _outcome{HttpRequestState::Processing, {}};
    std::thread _thread;
};

}  // namespace engine

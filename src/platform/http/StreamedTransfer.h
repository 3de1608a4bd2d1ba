#pragma once

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/http/CurlTransfer.h"

namespace engine {

class HttpRequest;

// The transfer of a streamed request on a thread of its own, so that a large reply keeps arriving between
// frames instead of one read a frame: the request's CurlTransfer runs there over a multi handle of its own,
// its callbacks filling a reply that only that thread touches. After each round of receiving, the thread
// hands what has arrived over to the main thread, which takes it once a frame (Sync); only the hand-over
// takes the lock, so neither side waits for the other's work. The first fragments handed over since the
// main thread last took them, and the end, wake `wake` (the client's multi handle), so a wait on the
// client's sockets returns. Destroying it stops the transfer and waits for the thread. Created and used on
// the main thread.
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
    bool Stopping();
    // Hands the received reply over, with the end when there is one; true when the main thread is to wake.
    bool HandOver(std::optional<CurlTransfer::Outcome> end);

    CurlTransfer _transfer;  // the transfer thread's alone while it runs
    CURLM* _multi;
    CURLM* _wake;
    std::mutex _mutex;
    // Under _mutex: what was handed over and not yet taken, and the end.
    std::unique_ptr<HttpResponse> _arrived;
    bool _woken = false;  // the main thread was woken for what _arrived holds
    bool _stopping = false;
    bool _ended = false;
    CurlTransfer::Outcome _outcome{HttpRequestState::Processing, {}};
    std::thread _thread;
};

}  // namespace engine

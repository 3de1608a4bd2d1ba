/*
 * Drives the sent requests of one engine through a libcurl multi handle, once per frame. Start
 * enters a request in _active and gives its transfer to the multi handle, or to a StreamedTransfer
 * when it streams. Poll then advances the transfers, settles those that ended and lastly runs
 * callbacks. A request stays in _active until Deliver takes it out just before its final callback.
 * Perform bypasses all this with a blocking transfer of its own.
 */
#include "platform/http/HttpClient.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/http/CurlTransfer.h"
#include "platform/http/StreamedTransfer.h"

namespace engine {

namespace {

// Called from the constructor and from Perform, which needs no client. If the start fails, the
// exception leaves the flag unset and the next call tries again.
void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("libcurl did not start");
    });
}

}  // namespace

HttpClient& HttpClient::Current() {
    Engine& engine = Engine::Current();
    // With expired entries gone, every lock() below succeeds and needs no null check. It also
    // keeps a new engine from matching the client of a destroyed one at the same address.
    std::erase_if(s_clients, [](const std::weak_ptr<HttpClient>& c) { return c.expired(); });
    for (const auto& weak : s_clients) {
        if (auto client = weak.lock(); client->_engine == &engine) return *client;
    }
    std::shared_ptr<HttpClient> client(new HttpClient(engine));
    s_clients.push_back(client);
    std::weak_ptr<HttpClient> weak = client;
    // The poller owns the client, so the client lives exactly as long as its engine.
    engine.AddPoller([client] { client->Poll(); });
    // Captured weakly so that the waiter does not become a second owner of the client.
    engine.SetIdleWaiter([weak](double maxSeconds) {
        if (auto live = weak.lock()) live->WaitForActivity(maxSeconds);
    });
    return *client;
}

HttpClient::HttpClient(Engine& engine) : _engine(&engine) {
    InitialiseCurlOnce();
    _multi = curl_multi_init();
    if (!_multi) throw std::runtime_error("libcurl did not start: no multi handle");
}

HttpClient::~HttpClient() {
    for (const auto& request : _active) {
        // An easy handle has to leave the multi handle before Conclude destroys it. Conclude also
        // drops a streamed transfer, which was given _multi, so the loop precedes
        // curl_multi_cleanup.
        if (request->_transfer) curl_multi_remove_handle(_multi, request->_transfer->Handle());
        if (!request->IsDone()) request->Conclude(HttpRequestState::Aborted, {});
        // The caller may still hold the request; clearing the callback frees its captures, even
        // one that refers back to the request.
        request->_callback = nullptr;
    }
    _active.clear();
    curl_multi_cleanup(_multi);
}

std::unique_ptr<HttpResponse> HttpClient::Perform(const HttpRequest& request, std::string& error) {
    InitialiseCurlOnce();
    try {
        CurlTransfer transfer(request, ScaledMilliseconds(request.ConnectTimeout()),
                              ScaledMilliseconds(request.Timeout()));
        const CurlTransfer::Outcome outcome = transfer.Conclude(curl_easy_perform(transfer.Handle()));
        if (outcome.state == HttpRequestState::Finished) return transfer.TakeResponse();
        error = outcome.errorMessage.empty() ? std::string(HttpRequestStateName(outcome.state))
                                             : outcome.errorMessage;
    } catch (const std::exception& e) {
        error = e.what();
    }
    return nullptr;
}

void HttpClient::BeginDiskCacheMaintenance(int maxAgeDays, std::uint64_t maxSizeBytes) {
    s_diskCacheBounds = {maxAgeDays, maxSizeBytes};
}

// Zero means no limit to the transfer, so a positive time-out must not round down to it. At scale
// 0.01, 20 s becomes 200 ms, while 0.01 s gives 0.1 ms, rounds to 0 and is raised to 1.
long HttpClient::ScaledMilliseconds(HttpRequest::Seconds timeout) {
    if (timeout.count() <= 0) return 0;
    return std::max(1L, std::lround(timeout.count() * s_timeoutScale * 1000.0));
}

void HttpClient::Start(const std::shared_ptr<HttpRequest>& request) {
    // Entered before the set-up, so that Poll also finds a request whose set-up throws and can
    // call it back.
    _active.push_back(request);
    request->_client = this;
    try {
        const long connectTimeout = ScaledMilliseconds(request->ConnectTimeout());
        const long timeout = ScaledMilliseconds(request->Timeout());
        if (request->StreamFragmentSize() > 0) {
            request->_streamed =
                std::make_unique<StreamedTransfer>(*request, connectTimeout, timeout, _multi);
            request->_state = HttpRequestState::Queued;
            return;
        }
        request->_transfer = std::make_unique<CurlTransfer>(*request, connectTimeout, timeout);
        const CURLMcode added = curl_multi_add_handle(_multi, request->_transfer->Handle());
        if (added != CURLM_OK)
            throw std::runtime_error(std::string("HTTP request not sent: ") + curl_multi_strerror(added));
        request->_state = HttpRequestState::Queued;
    } catch (const std::exception& e) {
        // Called back with the failure in the next frame, like every other end.
        request->_transfer.reset();
        request->_streamed.reset();
        request->Conclude(HttpRequestState::Error, e.what());
    }
}

void HttpClient::Abort(HttpRequest& request) {
    // Conclude destroys the handle, so it is detached first. The request stays in _active, where
    // Deliver finds it for the final callback.
    if (request._transfer) curl_multi_remove_handle(_multi, request._transfer->Handle());
    request.Conclude(HttpRequestState::Aborted, {});
}

void HttpClient::Poll() {
    // A request whose set-up failed, or that was aborted before this poll, already has its end
    // state and keeps it.
    for (const auto& request : _active) {
        if (request->_state == HttpRequestState::Queued) request->_state = HttpRequestState::Processing;
    }
    int running = 0;
    curl_multi_perform(_multi, &running);
    // Every end is settled before any callback runs, so a callback that aborts an ended request changes
    // nothing.
    ConcludeFinishedTransfers();
    SyncStreamedTransfers();
    // Deliver erases from _active and a callback may send new requests; either would invalidate an
    // iteration over _active itself. The copy also keeps each request alive through its callback.
    // Requests sent by a callback wait for the next poll.
    const auto snapshot = _active;
    for (const auto& request : snapshot) Deliver(request);
}

void HttpClient::ConcludeFinishedTransfers() {
    int remaining = 0;
    while (CURLMsg* message = curl_multi_info_read(_multi, &remaining)) {
        if (message->msg != CURLMSG_DONE) continue;
        // Both values are copied out because removing the handle invalidates the message.
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        curl_multi_remove_handle(_multi, easy);
        auto found = std::ranges::find_if(_active, [easy](const std::shared_ptr<HttpRequest>& r) {
            return r->_transfer && r->_transfer->Handle() == easy;
        });
        if (found == _active.end()) continue;
        HttpRequest& request = **found;
        auto outcome = request._transfer->Conclude(result);
        // The response is taken before Conclude, which destroys the transfer holding it.
        if (outcome.state == HttpRequestState::Finished)
            request._response = request._transfer->TakeResponse();
        request.Conclude(outcome.state, std::move(outcome.errorMessage));
    }
}

void HttpClient::SyncStreamedTransfers() {
    for (const auto& request : _active) {
        if (!request->_streamed || !request->_streamed->Sync(request->_response)) continue;
        // Kept in a local because Conclude destroys the streamed transfer it came from.
        CurlTransfer::Outcome outcome = request->_streamed->Outcome();
        request->Conclude(outcome.state, std::move(outcome.errorMessage));
    }
}

// Expects a reference to a pointer outside _active, as Poll's snapshot gives: the erase below
// would otherwise destroy the pointer still in use.
void HttpClient::Deliver(const std::shared_ptr<HttpRequest>& request) {
    if (request->IsDone()) {
        if (request->_calledBack) return;
        // Erased before the call, so ActiveCount no longer includes the request inside its own
        // final callback.
        std::erase(_active, request);
        request->Invoke();
        return;
    }
    const HttpResponse* response = request->Response();
    // Frames without new fragments pass without a call. When the last fragments and the end arrive
    // in one poll, the branch above makes a single, final call.
    if (request->_state == HttpRequestState::Processing && response && response->HasStreamedFragments()) {
        request->Invoke();
    }
}

void HttpClient::WaitForActivity(double maxSeconds) {
    // A queued request needs the next poll to begin and an ended one still awaits its callback, so
    // either forbids sleeping. The emptiness test is needed because all_of is true for an empty
    // list.
    const bool waitingOnNetwork = !_active.empty() && std::ranges::all_of(_active, [](const auto& r) {
        return r->_state == HttpRequestState::Processing;
    });
    if (!waitingOnNetwork || maxSeconds <= 0) return;
    // Rounded to whole milliseconds: 0.016 s waits up to 16 ms, and less than half a millisecond
    // returns at once.
    curl_multi_poll(_multi, nullptr, 0, static_cast<int>(std::lround(maxSeconds * 1000.0)), nullptr);
}

}  // namespace engine

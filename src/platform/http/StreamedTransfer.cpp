/*
 * Runs one streamed transfer on its own thread and passes its reply on in two steps. The thread
 * loops over perform, HandOver and poll, and HandOver moves completed fragments from the
 * transfer's reply into _arrived; Sync then moves them from _arrived into the caller's reply.
 * _mutex guards _arrived and the flags, while the transfer's own reply stays outside it. The loop
 * ends with the transfer or when the destructor sets _stopping.
 */
#include "platform/http/StreamedTransfer.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

namespace {

constexpr int IdleWaitMilliseconds = 100;

}  // namespace

StreamedTransfer::StreamedTransfer(const HttpRequest& request, long connectTimeoutMs, long timeoutMs,
                                   CURLM* wake)
    : _transfer(request, connectTimeoutMs, timeoutMs), _multi(curl_multi_init()), _wake(wake) {
    if (!_multi) throw std::runtime_error("HTTP request not sent: no multi handle");
    const CURLMcode added = curl_multi_add_handle(_multi, _transfer.Handle());
    if (added != CURLM_OK) {
        // The destructor does not run when a constructor throws, so the multi handle is released
        // here.
        curl_multi_cleanup(_multi);
        throw std::runtime_error(std::string("HTTP request not sent: ") + curl_multi_strerror(added));
    }
    // Started last, because Run uses the other members at once.
    _thread = std::thread([this] { Run(); });
}

StreamedTransfer::~StreamedTransfer() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    // Cuts a poll short, so the join need not sit out the idle wait. The handles are released only
    // after the join, since the thread uses them until then.
    curl_multi_wakeup(_multi);
    _thread.join();
    curl_multi_remove_handle(_multi, _transfer.Handle());
    curl_multi_cleanup(_multi);
}

bool StreamedTransfer::Sync(std::unique_ptr<HttpResponse>& visible) {
    std::lock_guard lock(_mutex);
    if (_arrived) {
        if (!visible) visible = std::make_unique<HttpResponse>(_arrived->StatusCode(), 0);
        visible->TakeArrived(*_arrived);
    } else if (_ended) {
        visible.reset();
    }
    // Rearms the wake-up: the next fragments handed over wake the main thread again.
    _woken = false;
    return _ended;
}

void StreamedTransfer::Run() {
    while (!Stopping()) {
        // libcurl runs the transfer's callbacks inside perform, on this thread.
        int running = 0;
        curl_multi_perform(_multi, &running);
        std::optional<CurlTransfer::Outcome> end;
        int remaining = 0;
        while (CURLMsg* message = curl_multi_info_read(_multi, &remaining)) {
            if (message->msg == CURLMSG_DONE) end = _transfer.Conclude(message->data.result);
        }
        const bool ended = end.has_value();
        if (HandOver(std::move(end))) curl_multi_wakeup(_wake);
        if (ended) return;
        curl_multi_poll(_multi, nullptr, 0, IdleWaitMilliseconds, nullptr);
    }
}

bool StreamedTransfer::Stopping() {
    std::lock_guard lock(_mutex);
    return _stopping;
}

bool StreamedTransfer::HandOver(std::optional<CurlTransfer::Outcome> end) {
    std::lock_guard lock(_mutex);
    if (HttpResponse* incoming = _transfer.Response()) {
        if (!_arrived) _arrived = std::make_unique<HttpResponse>(incoming->StatusCode(), 0);
        _arrived->TakeArrived(*incoming);
    } else if (end) {
        _arrived.reset();
    }
    // The end wakes the main thread even if _woken is already set, and _outcome is stored before
    // the lock is released, so a Sync that returns true finds it complete.
    if (end) {
        _outcome = std::move(*end);
        _ended = true;
        return true;
    }
    if (_woken || !_arrived || !_arrived->HasStreamedFragments()) return false;
    _woken = true;
    return true;
}

}  // namespace engine

#include "platform/http/StreamedTransfer.h"

#include <stdexcept>
#include <string>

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
        curl_multi_cleanup(_multi);
        throw std::runtime_error(std::string("HTTP request not sent: ") + curl_multi_strerror(added));
    }
    _thread = std::thread([this] { Run(); });
}

StreamedTransfer::~StreamedTransfer() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    curl_multi_wakeup(_multi);
    _thread.join();
    curl_multi_remove_handle(_multi, _transfer.Handle());
    curl_multi_cleanup(_multi);
}

bool StreamedTransfer::Sync(std::unique_ptr<HttpResponse>& visible) {
    std::lock_guard lock(_mutex);
    if (HttpResponse* incoming = _transfer.Response()) {
        if (!visible) visible = std::make_unique<HttpResponse>(incoming->StatusCode(), 0);
        visible->TakeArrived(*incoming);
    } else if (_ended) {
        visible.reset();
    }
    return _ended;
}

void StreamedTransfer::Run() {
    while (true) {
        bool woke = false;
        {
            // libcurl runs the transfer's callbacks inside perform, so the reply only changes under the lock.
            std::lock_guard lock(_mutex);
            if (_stopping) return;
            int running = 0;
            curl_multi_perform(_multi, &running);
            int remaining = 0;
            while (CURLMsg* message = curl_multi_info_read(_multi, &remaining)) {
                if (message->msg != CURLMSG_DONE) continue;
                _outcome = _transfer.Conclude(message->data.result);
                _ended = true;
            }
            const HttpResponse* incoming = _transfer.Response();
            woke = _ended || (incoming && incoming->HasStreamedFragments());
        }
        if (woke) curl_multi_wakeup(_wake);
        if (_ended) return;
        curl_multi_poll(_multi, nullptr, 0, IdleWaitMilliseconds, nullptr);
    }
}

}  // namespace engine

/*
 * Carries a request from its building to its last callback. Send and Abort pass a sent request to
 * the client, which later calls Conclude to settle the end state and Invoke to report it.
 */
#include "platform/http/HttpRequest.h"

#include "platform/engine/ExceptionText.h"
#include "platform/engine/Log.h"
#include "platform/http/CurlTransfer.h"
#include "platform/http/HttpClient.h"
#include "platform/http/StreamedTransfer.h"

namespace engine {

std::shared_ptr<HttpRequest> HttpRequest::Create(HttpMethod method, std::string url, Callback callback) {
    return std::shared_ptr<HttpRequest>(new HttpRequest(method, std::move(url), std::move(callback)));
}

HttpRequest::HttpRequest(HttpMethod method, std::string url, Callback callback)
    : _method(method), _url(std::move(url)), _callback(std::move(callback)) {}

// Defined here because the unique_ptr members need the complete transfer types, which the header
// only declares.
HttpRequest::~HttpRequest() = default;

void HttpRequest::AddHeader(std::string name, std::string value) {
    _headers.emplace_back(std::move(name), std::move(value));
}

void HttpRequest::SetBody(std::string body) {
    _body = std::move(body);
}

void HttpRequest::Send() {
    if (_state != HttpRequestState::Initial) {
        Log::Warning("HttpRequest.Send: already sent or aborted: " + _url);
        return;
    }
    // shared_from_this needs an owning shared_ptr, which Create guarantees.
    HttpClient::Current().Start(shared_from_this());
}

void HttpRequest::Abort() {
    if (IsDone()) return;
    if (_state == HttpRequestState::Initial) {
        _state = HttpRequestState::Aborted;
        _calledBack = true;
        _callback = nullptr;
        return;
    }
    _client->Abort(*this);
}

HttpResponse* HttpRequest::Response() const {
    // A running plain transfer holds its own reply; streamed and finished replies are in
    // _response.
    return _transfer ? _transfer->Response() : _response.get();
}

void HttpRequest::Conclude(HttpRequestState state, std::string errorMessage) {
    _state = state;
    _errorMessage = std::move(errorMessage);
    _transfer.reset();
    _streamed.reset();
    // Drops the part of a streamed reply received before a failure or abort.
    if (state != HttpRequestState::Finished) _response.reset();
}

void HttpRequest::Invoke() {
    // Fixed before the call: a streamed callback may abort the request, and _callback must then
    // remain for the final call.
    const bool final = IsDone();
    // The final callback is released once it has run, and with it whatever it captured.
    Callback finalCallback;
    if (final) {
        _calledBack = true;
        finalCallback = std::move(_callback);
        _callback = nullptr;
    }
    Callback& callback = final ? finalCallback : _callback;
    if (!callback) return;
    // An exception stops here, so it cannot leave the client's poll and keep other requests from
    // their callbacks.
    try {
        callback(*this, Response());
    } catch (...) {
        Log::Error("HttpRequest callback threw for " + _url + ": " + ExceptionText());
    }
}

}  // namespace engine

#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/http/HttpMethod.h"
#include "platform/http/HttpRequestState.h"
#include "platform/http/HttpResponse.h"

namespace engine {

class CurlTransfer;
class HttpClient;
class StreamedTransfer;

// One HTTP/1.1 request over the engine's HTTP client (libcurl). Main thread only.
//
// Build it, then Send() it once. Every callback runs on the main thread inside Engine::Step (the client is
// polled once per frame), never inside Send() or Abort():
//   - a streamed request is called back once per frame in which new fragments arrived, while State() is
//     Processing and `response` is the reply so far;
//   - every sent request is then called back exactly once more, at its end state (see HttpRequestState):
//     `response` is the reply when State() is Finished and the server answered, nullptr otherwise.
// Abort() stops the transfer at once; the request then ends as Aborted and its final callback comes in the
// next frame like any other end. Abort() of an ended request does nothing; of an unsent one, it marks it
// Aborted: it will not be sent and calls nothing back.
//
// Connections are kept alive and reused (see SetFreshConnection); nothing is cached and no cookie is stored
// or sent. Redirects are not followed: a 3xx is the reply. Only http:// and https:// addresses are fetched.
// The client keeps the request alive while it runs, so the caller need not hold it. After the final callback
// the callback itself is released (captures included). A reply head of more than CurlTransfer::kMaxHeaders
// header lines or kMaxHeaderBytes bytes ends the request as Error with "reply headers too large".
class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
public:
    using Callback = std::function<void(HttpRequest& request, HttpResponse* response)>;
    using Seconds = std::chrono::duration<double>;

    static constexpr Seconds DefaultConnectTimeout{20.0};
    static constexpr Seconds DefaultTimeout{60.0};

    static std::shared_ptr<HttpRequest> Create(HttpMethod method, std::string url, Callback callback);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Request headers go out in the order they were added (a name added twice goes out twice). A header of
    // the same name as one the client would send itself ("User-Agent", "Content-Type", "Range", ...) replaces
    // it.
    void AddHeader(std::string name, std::string value);
    // The body of a POST (bytes). An empty body goes out as "Content-Length: 0".
    void SetBody(std::string body);
    // Time to establish the connection, and time for the whole exchange (streamed replies included).
    // Zero or less means no limit. Both are real time, multiplied by HttpClient::TimeoutScale() when sent.
    void SetConnectTimeout(Seconds timeout) { _connectTimeout = timeout; }
    void SetTimeout(Seconds timeout) { _timeout = timeout; }
    // Streams the reply in fragments of at most `fragmentSize` bytes instead of gathering a body (0 turns
    // streaming off).
    void EnableStreaming(std::size_t fragmentSize) { _streamFragmentSize = fragmentSize; }
    // When on (off by default), the request opens a connection of its own and closes it after the reply,
    // instead of reusing a kept-alive one. libcurl silently sends a request again when the kept-alive
    // connection it reused drops before the reply; a request that must never arrive twice (a commit, a
    // payment) turns this on, and a drop then ends it without a second send.
    void SetFreshConnection(bool fresh) { _freshConnection = fresh; }
    // A reply whose Content-Length or body passes `bytes` ends the request as Error with "reply too large",
    // reading no further (0, the default, sets no limit). Streamed replies count their fragments.
    void SetMaxBodySize(std::size_t bytes) { _maxBodySize = bytes; }

    // Sends on the current engine's client (throws std::logic_error when there is no engine). A second Send
    // only logs a warning.
    void Send();
    void Abort();

    HttpMethod Method() const { return _method; }
    const std::string& Url() const { return _url; }
    const std::vector<std::pair<std::string, std::string>>& Headers() const { return _headers; }
    const std::string& Body() const { return _body; }
    Seconds ConnectTimeout() const { return _connectTimeout; }
    Seconds Timeout() const { return _timeout; }
    std::size_t StreamFragmentSize() const { return _streamFragmentSize; }
    bool FreshConnection() const { return _freshConnection; }
    std::size_t MaxBodySize() const { return _maxBodySize; }

    HttpRequestState State() const { return _state; }
    bool IsDone() const { return IsEndState(_state); }
    // The reply so far (streamed deliveries) or the final reply (Finished); nullptr otherwise.
    HttpResponse* Response() const;
    // What went wrong, for Error and the time-outs; empty otherwise.
    const std::string& ErrorMessage() const { return _errorMessage; }

private:
    friend class HttpClient;

    HttpRequest(HttpMethod method, std::string url, Callback callback);

    void Invoke();
    void Conclude(HttpRequestState state, std::string errorMessage);

    HttpMethod _method;
    std::string _url;
    Callback _callback;
    std::vector<std::pair<std::string, std::string>> _headers;
    std::string _body;
    Seconds _connectTimeout = DefaultConnectTimeout;
    Seconds _timeout = DefaultTimeout;
    std::size_t _streamFragmentSize = 0;
    bool _freshConnection = false;
    std::size_t _maxBodySize = 0;

    HttpRequestState _state = HttpRequestState::Initial;
    std::string _errorMessage;
    HttpClient* _client = nullptr;  // the client running it, from Send until the end state
    std::unique_ptr<CurlTransfer> _transfer;
    // A streamed request's transfer instead, on its own thread; what it takes in is moved into _response.
    std::unique_ptr<StreamedTransfer> _streamed;
    std::unique_ptr<HttpResponse> _response;
    bool _calledBack = false;
};

}  // namespace engine

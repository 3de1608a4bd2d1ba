#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/http/HttpRequestState.h"
#include "platform/http/HttpResponse.h"

namespace engine {

class HttpRequest;

// The libcurl easy handle of one sent request, and the reply it is receiving.
class CurlTransfer {
public:
    // Bounds of one reply head (its status line excluded).
    static constexpr std::size_t kMaxHeaders = 256;
    static constexpr std::size_t kMaxHeaderBytes = 64 * 1024;

    struct Outcome {
        HttpRequestState state;
        std::string errorMessage;
    };

    // Time-outs in milliseconds, 0 for none. Throws std::runtime_error when libcurl refuses the set-up.
    CurlTransfer(const HttpRequest& request, long connectTimeoutMs, long timeoutMs);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    CURL* Handle() const { return _easy; }
    HttpResponse* Response() const { return _response.get(); }

    // The end state for libcurl's result; on Finished a streamed reply is marked complete.
    Outcome Conclude(CURLcode result);
    std::unique_ptr<HttpResponse> TakeResponse() { return std::move(_response); }

private:
    static int OnConnected(void* self, char* remoteIp, char* localIp, int remotePort, int localPort);
    static size_t OnHeaderLine(char* data, size_t size, size_t count, void* self);
    static size_t OnBodyBytes(char* data, size_t size, size_t count, void* self);

    void Configure(const HttpRequest& request, long connectTimeoutMs, long timeoutMs);
    void SetMethodAndBody(const HttpRequest& request);
    void SetHeaders(const HttpRequest& request);
    // False when the line passes a bound: the transfer is to stop.
    bool ReceiveHeaderLine(std::string_view line);
    bool ReceiveBody(std::string_view bytes);

    CURL* _easy;
    curl_slist* _headerList = nullptr;
    char _errorBuffer[CURL_ERROR_SIZE] = {};
    std::size_t _streamFragmentSize;
    std::size_t _maxBodySize;
    bool _connected = false;
    // What a passed bound ended the transfer with; empty while none was passed.
    std::string _refusal;
    std::size_t _headerCount = 0;
    std::size_t _headerBytes = 0;
    std::size_t _bodyBytes = 0;
    std::unique_ptr<HttpResponse> _response;
};

}  // namespace engine

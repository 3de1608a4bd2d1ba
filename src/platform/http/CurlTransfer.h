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
    void ReceiveHeaderLine(std::string_view line);

    CURL* _easy;
    curl_slist* _headerList = nullptr;
    char _errorBuffer[CURL_ERROR_SIZE] = {};
    std::size_t _streamFragmentSize;
    bool _connected = false;
    std::unique_ptr<HttpResponse> _response;
};

}  // namespace engine

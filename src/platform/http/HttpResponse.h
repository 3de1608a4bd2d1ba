#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/HttpHeaders.h"

namespace engine {

// The reply to a request: status, headers and body (bytes held in std::string).
// An unstreamed reply gathers its whole body in Body(). A streamed reply keeps no body: its bytes arrive as
// fragments of the request's fragment size (the last one may be shorter), handed out by TakeStreamedFragments
// at each delivery. IsStreamingFinished() is true once the whole reply has arrived (at the final delivery).
class HttpResponse {
public:
    HttpResponse(int statusCode, std::size_t streamFragmentSize);

    int StatusCode() const { return _statusCode; }
    // 200 to 299.
    bool IsSuccess() const { return _statusCode >= 200 && _statusCode <= 299; }
    const HttpHeaders& Headers() const { return _headers; }
    const std::string& Body() const { return _body; }

    bool IsStreamed() const { return _fragmentSize > 0; }
    bool IsStreamingFinished() const { return _streamingFinished; }
    bool HasStreamedFragments() const { return !_fragments.empty(); }
    // The fragments completed since the last call, in order.
    std::vector<std::string> TakeStreamedFragments();

private:
    friend class CurlTransfer;
    friend class StreamedTransfer;

    void AddHeader(std::string_view name, std::string_view value) { _headers.Add(name, value); }
    void Receive(std::string_view bytes);
    void FinishStreaming();
    // Takes the status, headers, completed fragments and end of `incoming`, which goes on receiving.
    void TakeArrived(HttpResponse& incoming);

    int _statusCode;
    std::size_t _fragmentSize;
    HttpHeaders _headers;
    std::string _body;
    std::string _partialFragment;
    std::vector<std::string> _fragments;
    bool _streamingFinished = false;
};

}  // namespace engine

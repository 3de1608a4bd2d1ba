/*
 * Sets up one libcurl easy handle from a request and turns what libcurl reports into an
 * HttpResponse and an end state. The constructor applies every option; while the transfer runs,
 * libcurl calls the static callbacks, which reach this object through the user pointer. Header
 * lines create the response and body bytes fill it, and a passed bound leaves its reason in
 * _refusal. Conclude is for after the transfer has ended, and TakeResponse for after Conclude,
 * which discards the reply of a failed transfer.
 */
#include "platform/http/CurlTransfer.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

#include "platform/http/HttpHeaderLine.h"
#include "platform/http/HttpRequest.h"
#include "platform/text/AsciiCase.h"

namespace engine {

namespace {

// curl_easy_setopt is variadic, so the argument's own type is what libcurl reads. Numbers
// therefore have to arrive as long, or as curl_off_t for the _LARGE options: hence 1L and the
// casts in the callers.
template <class T>
void SetOption(CURL* easy, CURLoption option, T value) {
    const CURLcode result = curl_easy_setopt(easy, option, value);
    if (result != CURLE_OK) {
        throw std::runtime_error(std::string("HTTP request set-up failed: ") + curl_easy_strerror(result));
    }
}

}  // namespace

CurlTransfer::CurlTransfer(const HttpRequest& request, long connectTimeoutMs, long timeoutMs)
    : _easy(curl_easy_init()),
      _streamFragmentSize(request.StreamFragmentSize()),
      _maxBodySize(request.MaxBodySize()) {
    if (!_easy) throw std::runtime_error("HTTP request set-up failed: no libcurl handle");
    // A constructor that throws gets no destructor call, so a failed Configure has to release the
    // handle and the partly built header list here.
    try {
        Configure(request, connectTimeoutMs, timeoutMs);
    } catch (...) {
        curl_slist_free_all(_headerList);
        curl_easy_cleanup(_easy);
        throw;
    }
}

CurlTransfer::~CurlTransfer() {
    // The handle goes first because it still points to the header list.
    curl_easy_cleanup(_easy);
    curl_slist_free_all(_headerList);
}

void CurlTransfer::Configure(const HttpRequest& request, long connectTimeoutMs, long timeoutMs) {
    // libcurl copies string options, so this pointer need only last for the call.
    SetOption(_easy, CURLOPT_URL, request.Url().c_str());
    SetOption(_easy, CURLOPT_PROTOCOLS_STR, "http,https");
    SetOption(_easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    // Transfers may run off the main thread, where libcurl's use of signals for time-outs would be
    // unsafe.
    SetOption(_easy, CURLOPT_NOSIGNAL, 1L);
    SetOption(_easy, CURLOPT_TCP_KEEPALIVE, 1L);
    // libcurl keeps this address, as it keeps `this` below, so the object must stay where it is
    // until the handle is gone.
    SetOption(_easy, CURLOPT_ERRORBUFFER, _errorBuffer);
    SetOption(_easy, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    SetOption(_easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    // The first option avoids taking a kept-alive connection, the second avoids leaving this one
    // behind for a later request.
    SetOption(_easy, CURLOPT_FRESH_CONNECT, request.FreshConnection() ? 1L : 0L);
    SetOption(_easy, CURLOPT_FORBID_REUSE, request.FreshConnection() ? 1L : 0L);
    SetOption(_easy, CURLOPT_PREREQFUNCTION, &CurlTransfer::OnConnected);
    SetOption(_easy, CURLOPT_PREREQDATA, this);
    SetOption(_easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeaderLine);
    SetOption(_easy, CURLOPT_HEADERDATA, this);
    SetOption(_easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBodyBytes);
    SetOption(_easy, CURLOPT_WRITEDATA, this);
    SetMethodAndBody(request);
    SetHeaders(request);
}

void CurlTransfer::SetMethodAndBody(const HttpRequest& request) {
    switch (request.Method()) {
        case HttpMethod::Get:
            SetOption(_easy, CURLOPT_HTTPGET, 1L);
            break;
        case HttpMethod::Head:
            SetOption(_easy, CURLOPT_NOBODY, 1L);
            break;
        case HttpMethod::Post:
            // The request outlives its transfer, so libcurl may read the body in place.
            SetOption(_easy, CURLOPT_POST, 1L);
            SetOption(_easy, CURLOPT_POSTFIELDS, request.Body().data());
            // An explicit size sends bodies with zero bytes in them whole; without it libcurl
            // would measure the body with strlen.
            SetOption(_easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body().size()));
            break;
    }
}

void CurlTransfer::SetHeaders(const HttpRequest& request) {
    auto append = [this](const std::string& line) {
        // On failure the old list is untouched, so _headerList is replaced only on success and can
        // still be freed.
        curl_slist* extended = curl_slist_append(_headerList, line.c_str());
        if (!extended) throw std::runtime_error("HTTP request set-up failed: header list");
        _headerList = extended;
    };
    bool hasExpect = false;
    for (const auto& [name, value] : request.Headers()) {
        // A line break would end the header and start another that the caller never set.
        if ((name + value).find_first_of("\r\n") != std::string::npos) {
            throw std::runtime_error("HTTP request set-up failed: line break in header " + name);
        }
        // libcurl's spelling of a header with an empty value is "Name;".
        append(value.empty() ? name + ";" : name + ": " + value);
        hasExpect = hasExpect || curl_strequal(name.c_str(), "Expect");
    }
    // No "Expect: 100-continue" wait before large bodies.
    if (!hasExpect) append("Expect:");
    // libcurl stores the pointer without copying the list, which is why the list is a member that
    // outlives the transfer.
    SetOption(_easy, CURLOPT_HTTPHEADER, _headerList);
}

CurlTransfer::Outcome CurlTransfer::Conclude(CURLcode result) {
    // Checked first because a callback that stops the transfer reaches libcurl's result as a mere
    // write error, which would hide the real reason.
    if (!_refusal.empty()) {
        _response.reset();
        return {HttpRequestState::Error, _refusal};
    }
    switch (result) {
        case CURLE_OK:
            if (_response) _response->FinishStreaming();
            return {HttpRequestState::Finished, {}};
        // The server closed the connection without sending a byte. This counts as Finished, with a
        // null response to show that no answer came.
        case CURLE_GOT_NOTHING:
            _response.reset();
            return {HttpRequestState::Finished, {}};
        default:
            break;
    }
    _response.reset();
    std::string message =
        _errorBuffer[0] ? std::string(_errorBuffer) : std::string(curl_easy_strerror(result));
    // libcurl has one code for both time-outs, so _connected tells them apart. A host that never
    // accepts gives ConnectionTimedOut; one that accepts and then stalls gives TimedOut.
    if (result == CURLE_OPERATION_TIMEDOUT) {
        return {_connected ? HttpRequestState::TimedOut : HttpRequestState::ConnectionTimedOut,
                std::move(message)};
    }
    return {HttpRequestState::Error, std::move(message)};
}

// libcurl calls this once the connection is ready and before it sends the request; any result but
// OK would abort the transfer.
int CurlTransfer::OnConnected(void* self, char*, char*, int, int) {
    static_cast<CurlTransfer*>(self)->_connected = true;
    return CURL_PREREQFUNC_OK;
}

// Returning less than the bytes given stops the transfer.
size_t CurlTransfer::OnHeaderLine(char* data, size_t size, size_t count, void* self) {
    return static_cast<CurlTransfer*>(self)->ReceiveHeaderLine(std::string_view(data, size * count)) ? size * count
                                                                                                    : 0;
}

size_t CurlTransfer::OnBodyBytes(char* data, size_t size, size_t count, void* self) {
    return static_cast<CurlTransfer*>(self)->ReceiveBody(std::string_view(data, size * count)) ? size * count : 0;
}

bool CurlTransfer::ReceiveHeaderLine(std::string_view line) {
    if (const auto status = HttpHeaderLine::StatusOf(line); status && *status >= 0) {
        // A new status line (after "100 Continue") starts the reply afresh.
        _response = std::make_unique<HttpResponse>(*status, _streamFragmentSize);
        // The bounds apply to each reply head separately, so an interim reply uses up nothing of
        // the final one's allowance.
        _headerCount = _headerBytes = _bodyBytes = 0;
        return true;
    }
    if (!_response) return true;
    // Counted before the line is parsed, so folded or malformed lines use up the allowance too.
    _headerBytes += line.size();
    if (++_headerCount > kMaxHeaders || _headerBytes > kMaxHeaderBytes) {
        _refusal = "reply headers too large";
        return false;
    }
    const auto header = HttpHeaderLine::HeaderOf(line);
    if (!header) return true;
    // Refuses an oversized reply before its body is read. With a limit of 1000, "5000" is refused,
    // and so is a number too large for size_t. Text that is no number passes, leaving ReceiveBody
    // to count the real bytes.
    if (_maxBodySize > 0 && AsciiCase::Equal(header->first, "Content-Length")) {
        std::size_t length = 0;
        const std::string_view text = header->second;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
        if (error == std::errc::result_out_of_range || (error == std::errc() && length > _maxBodySize)) {
            _refusal = "reply too large";
            return false;
        }
    }
    _response->AddHeader(header->first, header->second);
    return true;
}

// Covers replies that announce no length. The check precedes Receive, so the chunk that passes the
// limit is not stored: with a limit of 1000 and 900 bytes held, a chunk of 200 ends the transfer.
bool CurlTransfer::ReceiveBody(std::string_view bytes) {
    _bodyBytes += bytes.size();
    if (_maxBodySize > 0 && _bodyBytes > _maxBodySize) {
        _refusal = "reply too large";
        return false;
    }
    // Bytes that come without a status line get a response with status 0 to go into.
    if (!_response) _response = std::make_unique<HttpResponse>(0, _streamFragmentSize);
    _response->Receive(bytes);
    return true;
}

}  // namespace engine

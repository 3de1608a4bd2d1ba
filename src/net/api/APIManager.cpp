/*
 * Sends protobuf requests to the game server and hands the replies or errors back to the callers.
 * Send copies the message and starts SendRoutine, which checks network, endpoint, settings and
 * login, posts the enciphered body and waits across frames for the end. ConcludeRequest then sorts
 * the outcome, and Delivery puts the matching callback into one of two queues. OnFrame must keep
 * running: it drives the heart beat and calls the queued callbacks, at most one from each queue
 * per frame.
 */
#include "net/api/APIManager.h"

#include <zlib.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "framework/device/DeviceHelper.h"
#include "net/account/AccountManager.h"
#include "net/api/APIBody.h"
#include "net/api/APIConfig.h"
#include "net/api/APIEnvironment.h"
#include "net/api/APIReply.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/http/HttpRequest.h"
#include "protocol/EnumNames.h"
#include "protocol/MessageRegistry.h"
#include "social/others.pb.h"

namespace MirelSDK {

namespace {

// Failures of this request are kept out of LogFailure and, when its reply is unreadable, out of
// ReportException, which itself feeds analytics.
constexpr const char* kAnalyticsUpload = "CSendEvents";
constexpr int kGzipWindowBits = 15 + 16;  // deflate data in a gzip wrapper
constexpr size_t kInflateChunk = 64 * 1024;

// The inflated size a gzip stream's trailer states (modulo 2^32, and only a hint: the sender writes it).
size_t GzipSizeHint(std::string_view bytes) {
    if (bytes.size() < 4) return 0;
    size_t size = 0;
    // The trailer is little-endian, so reading from the last byte backwards takes the highest byte
    // first: final bytes 00 04 00 00 give 0x400, or 1024.
    for (int i = 1; i <= 4; ++i) size = (size << 8) | static_cast<uint8_t>(bytes[bytes.size() - i]);
    return size;
}

bool IsSuccessStatus(int status) {
    return (status >= 200 && status <= 299) || status == 304;
}

}  // namespace

// Carries one request's two callbacks and lets just the first outcome through; later ones are
// ignored. It holds a plain reference to the manager, which must outlive it. Callbacks are queued
// here, not called, so a caller is not re-entered from inside Send even when the request fails at
// once.
class APIManager::Delivery {
public:
    Delivery(APIManager& manager, std::string endpoint, ResponseCallback onResponse, ErrorCallback onError)
        : _manager(manager),
          _endpoint(std::move(endpoint)),
          _onResponse(std::move(onResponse)),
          _onError(std::move(onError)) {}

    void onResponseWrapper(MessagePtr reply) {
        if (std::exchange(callbakInvoked, true)) return;
        // A success forgets the endpoint's logged failures, so the same failure is logged again if
        // it comes back.
        _manager.reportedFailures.erase(_endpoint);
        _manager.respCallbakQueue.push_back([callback = std::move(_onResponse), reply = std::move(reply)] {
            if (callback) callback(reply);
        });
    }

    void onErrorWrapper(ErrorCode code, std::string text, MessagePtr reply = nullptr) {
        if (std::exchange(callbakInvoked, true)) return;
        // Logging comes before the queue entry, which moves `text` away.
        _manager.LogFailure(_endpoint, code, text);
        _manager.errorCallbackQueue.push_back(
            [callback = std::move(_onError), code, text = std::move(text), reply = std::move(reply)] {
                if (callback) callback(code, text, reply);
            });
    }

private:
    APIManager& _manager;
    std::string _endpoint;
    ResponseCallback _onResponse;
    ErrorCallback _onError;
    bool callbakInvoked = false;
};

// Reads the network state at once, because SendRoutine tests the stored value and requests may
// start before the first heart beat refreshes it.
APIManager::APIManager() {
    TakeReachability();
}

void APIManager::InitImmediately() {
    init();
}

// Does not throw when the settings cannot be read: the reason is kept in initFailure, and
// SendRoutine ends requests with it. _inited is set even then, so Send does not read the settings
// again.
void APIManager::init() {
    try {
        const APIEnvironment::ServerSettings settings = APIEnvironment::Server();
        host = settings.url;
        secret.assign(settings.secret.begin(), settings.secret.end());
        serverTimeout = settings.timeoutSeconds;
        // An empty key would make the body cipher throw for each request, so it is recorded here
        // as a setup failure.
        if (secret.empty()) initFailure = "the server secret setting is empty";
    } catch (const std::exception& e) {
        initFailure = std::string("no server settings: ") + e.what();
    }
    if (!initFailure.empty()) engine::Log::Error("APIManager: " + initFailure + "; no request can be sent");
    DebugUtil::Log("api server host = {0}", host);
    // The device facts report this manager's reachability while it lives.
    DeviceHelper::SetReachabilityProvider([self = SelfRef<APIManager>()] {
        return self ? self->m_NetworkStatus : APIEnvironment::Reachability();
    });
    _inited = true;
}

void APIManager::TakeReachability() {
    m_NetworkStatus = APIEnvironment::Reachability();
    m_hasNetwork = m_NetworkStatus != 0;
}

bool APIManager::HasLogin() const {
    return AccountManager::Instance()->HasLogin();
}

LoginStatus APIManager::loginStatus() const {
    return AccountManager::Instance()->loginStatus;
}

void APIManager::Clear() {
    AccountManager::Instance()->Clear();
}

// An empty expected name means the registry knows no reply for the request, so the answer is false
// even if `reply` is empty too.
bool APIManager::IsRequestReplyPair(const std::string& request, const std::string& reply) {
    const std::string expected = MessageRegistry::ReplyTypeName(request);
    return !expected.empty() && expected == reply;
}

void APIManager::Send(const IMessage& imessage, ResponseCallback onResponse, ErrorCallback onError) {
    if (!_inited) init();
    StartSend(imessage, std::move(onResponse), std::move(onError));
}

void APIManager::StartSend(const IMessage& imessage, ResponseCallback onResponse, ErrorCallback onError) {
    // The routine goes on after this call returns, so it needs its own copy; the caller may change
    // or destroy the message straight away.
    MessagePtr request(imessage.New());
    request->CopyFrom(imessage);
    auto delivery = std::make_shared<Delivery>(*this, request->GetDescriptor()->name(), std::move(onResponse),
                                               std::move(onError));
    StartRoutine(SendRoutine(std::move(request), std::move(delivery)));
}

engine::Routine APIManager::SendRoutine(MessagePtr request, std::shared_ptr<Delivery> delivery) {
    const std::string ReqName = request->GetDescriptor()->name();
    if (!m_hasNetwork) {
        delivery->onErrorWrapper(ErrorCode::NETWORK_ERROR, "no network");
        co_return;
    }
    const APIEntry* entry = APIConfig::Find(ReqName);
    if (!entry) {
        delivery->onErrorWrapper(ErrorCode::API_NOT_EXISTS_ERROR,
                                 "api mapping dosen't contain the " + ReqName);
        co_return;
    }
    if (!initFailure.empty()) {
        delivery->onErrorWrapper(ErrorCode::UNKNOWN_ERROR, "request not sent: " + initFailure);
        co_return;
    }
    // The larger limit wins. With 15 seconds configured, CHeartBeat (10) gets 15 and
    // CVerifyPayment (60) gets 60. The same number bounds the login wait and then, separately, the
    // HTTP request, so the two together can take longer than it.
    const int timeout = std::max(serverTimeout, entry->timeout);
    // The flag is shared with the completion callback, so it stays valid whichever of the routine
    // and the request ends first.
    auto finished = std::make_shared<bool>(false);
    const std::shared_ptr<engine::HttpRequest> httpRequest = engine::HttpRequest::Create(
        engine::HttpMethod::Post, host + entry->uri,
        [finished](engine::HttpRequest&, engine::HttpResponse*) { *finished = true; });

    if (!entry->ignoreAuth) {
        // A login in flight: wait for it, bounded by real (unscaled) time, and end as soon as it fails.
        const double waitStart = engine::Time::unscaledTime();
        for (LoginStatus status = loginStatus(); status != LoginStatus::LOGIN; status = loginStatus()) {
            if (status == LoginStatus::LOGOUT) {
                delivery->onErrorWrapper(ErrorCode::TOKEN_EXPIRE_ERROR, "not login");
                co_return;
            }
            if (engine::Time::unscaledTime() - waitStart > timeout) {
                delivery->onErrorWrapper(ErrorCode::HTTP_TIMEOUT_ERROR, "timeout wating for login lock");
                co_return;
            }
            co_await engine::NextFrame{};
        }
    }

    try {
        // Headers and body are built after the login wait, so the token is the one that login
        // produced. Anything thrown while building becomes an error callback instead of escaping
        // the routine.
        PrepareHttpRequest(*httpRequest, *request, *entry);
    } catch (const std::exception& e) {
        delivery->onErrorWrapper(ErrorCode::UNKNOWN_ERROR, std::string("request not sent: ") + e.what());
        co_return;
    }
    httpRequest->SetTimeout(engine::HttpRequest::Seconds(timeout));
    httpRequest->SetMaxBodySize(kMaxInflatedSize);
    // Never resent by the HTTP client: a commit or a payment must not be applied twice.
    httpRequest->SetFreshConnection(true);
    httpRequest->Send();

    // A named awaitable: GCC 12 destroys a temporary one holding a lambda twice.
    const engine::Until requestEnded{[finished] { return *finished; }};
    co_await requestEnded;
    // The completion callback can fire while the request is not yet done. The state is reported,
    // and the flag is cleared before waiting again, since otherwise the wait would end at once and
    // the loop would spin.
    while (!httpRequest->IsDone()) {
        ReportException("http state = " + std::string(engine::HttpRequestStateName(httpRequest->State())));
        *finished = false;
        co_await requestEnded;
    }
    ConcludeRequest(*httpRequest, ReqName, *delivery);
}

void APIManager::PrepareHttpRequest(engine::HttpRequest& httpRequest, const IMessage& request,
                                    const APIEntry& entry) const {
    const std::string platform = EnumNames::Of(Platform::PLATFORM_GOOGLE);
    const std::string versionName = APIEnvironment::AppVersionName();
    httpRequest.AddHeader("x-type", "protobuf");
    httpRequest.AddHeader("content-type", "application/octet-stream");
    httpRequest.AddHeader("x-method", entry.method);
    httpRequest.AddHeader("x-accept-gzip", "1");
    httpRequest.AddHeader("x-platform", platform);
    httpRequest.AddHeader("x-client-version-name", versionName);
    httpRequest.AddHeader("x-client-version-code", std::to_string(APIEnvironment::AndroidVersionCode()));
    httpRequest.AddHeader("User-Agent", APIEnvironment::ProductName() + "/" + platform + "/" + versionName);
    const std::string& token = AccountManager::Instance()->Token();
    if (!token.empty()) httpRequest.AddHeader("x-token", token);

    EncodedBody body = APIBody::Encode(request, entry.gzip, secret);
    if (body.gzipped) httpRequest.AddHeader("x-gzip", "1");
    // A message with no fields set serialises to zero bytes, and the request then goes out without
    // a body.
    if (!body.bytes.empty()) httpRequest.SetBody(std::move(body.bytes));
}

// Checks from the outside in: transport state, HTTP status, readable body, then the server's own
// error number. Each path ends in one call on `delivery`.
void APIManager::ConcludeRequest(const engine::HttpRequest& httpRequest, const std::string& ReqName,
                                 Delivery& delivery) {
    switch (httpRequest.State()) {
        case engine::HttpRequestState::Finished:
            break;
        case engine::HttpRequestState::Aborted:
            delivery.onErrorWrapper(ErrorCode::HTTP_ERROR, "http request aborted");
            return;
        case engine::HttpRequestState::ConnectionTimedOut:
        case engine::HttpRequestState::TimedOut:
            delivery.onErrorWrapper(ErrorCode::HTTP_TIMEOUT_ERROR, "http request timeout");
            return;
        default:
            delivery.onErrorWrapper(ErrorCode::UNKNOWN_ERROR, httpRequest.ErrorMessage().empty()
                                                                  ? "http request error withou exception"
                                                                  : httpRequest.ErrorMessage());
            return;
    }
    const engine::HttpResponse* response = httpRequest.Response();
    if (!response) {
        delivery.onErrorWrapper(ErrorCode::HTTP_ERROR, "empty response");
        return;
    }
    if (!IsSuccessStatus(response->StatusCode())) {
        delivery.onErrorWrapper(ErrorCode::HTTP_ERROR, std::to_string(response->StatusCode()));
        return;
    }
    APIReply decoded;
    std::string failure;
    try {
        decoded = APIReply::Decode(response->Body(), response->Headers(), ReqName, secret);
    } catch (const InflatedTooLarge&) {
        failure = "reply too large";
    } catch (const std::exception& e) {
        failure = "reply of " + ReqName + " not readable: " + e.what();
    }
    if (!failure.empty()) {
        if (ReqName != kAnalyticsUpload) ReportException(failure);
        delivery.onErrorWrapper(ErrorCode::UNKNOWN_ERROR, std::move(failure));
        return;
    }
    // Zero and negative numbers count as success; from 1 up the reply is an error.
    if (decoded.errnoValue < 1) {
        delivery.onResponseWrapper(std::move(decoded.message));
        return;
    }
    // The account manager hears of an expired token right away, while the caller's error callback
    // waits in the queue for a later OnFrame. The decoded message goes along with the error.
    if (decoded.errnoValue == ErrorCode::REFRESH_TOKEN_EXPIRE_ERROR) {
        AccountManager::Instance()->OnRefreshTokenExpire();
    } else if (decoded.errnoValue == ErrorCode::TOKEN_EXPIRE_ERROR) {
        AccountManager::Instance()->OnTokenExpire();
    }
    delivery.onErrorWrapper(static_cast<ErrorCode>(decoded.errnoValue), std::move(decoded.errmsg),
                            std::move(decoded.message));
}

void APIManager::OnFrame(float dt) {
    HeartBeatStep(dt);
    DeliverOldest(respCallbakQueue, "a reply callback");
    DeliverOldest(errorCallbackQueue, "an error callback");
}

void APIManager::HeartBeatStep(float dt) {
    heartBeatTimer += dt;
    if (heartBeatTimer <= kHeartBeatInterval) return;
    // Reachability is refreshed before the heart beat is sent, so this request is already judged
    // by the new state.
    TakeReachability();
    heartBeatTimer = 0.0f;
    HeartBeat();
}

void APIManager::HeartBeat() {
    Send<CHeartBeat, SHeartBeat>(
        CHeartBeat(),
        [this](const std::shared_ptr<SHeartBeat>& reply) {
            // Server clock minus device clock, negative when the device runs ahead. The travel
            // time of the reply is not taken out.
            serverTimeOffset = static_cast<int64_t>(reply->timestamp()) -
                               static_cast<int64_t>(APIEnvironment::CurrentTimeMillis());
        },
        [](ErrorCode code, const std::string& text, const std::shared_ptr<SHeartBeat>&) {
            DebugUtil::LogWarning("heart beat errno = {0} errmsg = {1}", EnumNames::Of(code), text);
        });
}

uint64_t APIManager::GetServerTime() const {
    // A negative offset wraps when cast to unsigned, and the addition wraps back: device time 5000
    // with offset -1000 gives 4000. Until a heart beat has been answered, the offset keeps its
    // initial value.
    return APIEnvironment::CurrentTimeMillis() + static_cast<uint64_t>(serverTimeOffset);
}

// The entry leaves the queue before it runs, so a callback that throws is not called again, and
// one that sends a new request can add to the queue. Exceptions stop here and are reported, so the
// other queue is still served in this frame.
void APIManager::DeliverOldest(std::deque<PendingCallback>& queue, const char* kind) {
    if (queue.empty()) return;
    const PendingCallback pending = std::move(queue.front());
    queue.pop_front();
    try {
        pending();
    } catch (const std::exception& e) {
        ReportException(e.what());
    } catch (...) {
        ReportException(std::string("unknown exception in ") + kind);
    }
}

void APIManager::LogFailure(const std::string& endpoint, ErrorCode code, const std::string& text) {
    if (endpoint == kAnalyticsUpload) return;
    const std::string failure = "errno=" + std::to_string(static_cast<int>(code)) + " errmsg=" + text;
    // insert reports false for a text already stored, so an endpoint that fails the same way ten
    // times in a row gives one warning, while a different code or text gives another.
    if (!reportedFailures[endpoint].insert(failure).second) return;
    engine::Log::Warning("APIManager: request " + endpoint + " failed: " + failure);
}

void APIManager::ReportException(const std::string& what) {
    engine::Log::Error("APIManager: " + what);
    APIEnvironment::SendException(what, 0);
}

std::string APIManager::gzip(std::string_view bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw std::runtime_error("gzip: deflate did not start");
    // deflateBound gives the largest size the result can have, so a single deflate call with
    // Z_FINISH is enough; the string is then cut to the bytes written.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("gzip: deflate did not finish");
    return out;
}

std::string APIManager::gunzip(std::string_view bytes, size_t maxSize) {
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK)
        throw std::runtime_error("gunzip: inflate did not start");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    // The hint saves regrowing but comes from the data, so it is capped at the bound. The extra
    // byte lets output of exactly maxSize pass while anything longer is noticed.
    out.reserve(std::min(GzipSizeHint(bytes), maxSize + 1));
    int result = Z_OK;
    // Never more than one byte past the bound, so a bomb costs no more memory than the bound.
    while (result == Z_OK && out.size() <= maxSize) {
        const size_t written = out.size();
        const size_t chunk = std::min(kInflateChunk, maxSize + 1 - written);
        if (out.capacity() < written + chunk)
            out.reserve(std::min(std::max(2 * out.capacity(), written + chunk), maxSize + 1));
        out.resize(written + chunk);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + written);
        stream.avail_out = static_cast<uInt>(chunk);
        result = inflate(&stream, Z_NO_FLUSH);
        // Cuts off the unused part of the chunk: from 0 written, a 65536-byte chunk with 64536
        // left over gives size 1000. Truncated input ends the loop, because inflate returns
        // Z_BUF_ERROR once it can make no progress.
        out.resize(written + chunk - stream.avail_out);
    }
    const std::string message = stream.msg ? stream.msg : "truncated data";
    inflateEnd(&stream);
    // Size is tested first, since a stream stopped at the bound has usually not reached its end
    // either and would otherwise be reported as damaged. Ending without Z_STREAM_END means the
    // data is broken or cut short.
    if (out.size() > maxSize)
        throw InflatedTooLarge("gunzip: inflates past " + std::to_string(maxSize) + " bytes");
    if (result != Z_STREAM_END) throw std::runtime_error("gunzip: " + message);
    return out;
}

}  // namespace MirelSDK

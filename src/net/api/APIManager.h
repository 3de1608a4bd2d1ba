#pragma once

#include <google/protobuf/message.h>

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/DebugUtil.h"
#include "framework/Manager.h"
#include "net/account/LoginStatus.h"
#include "platform/crypto/Bytes.h"
#include "platform/engine/TypeName.h"
#include "platform/error_code.pb.h"

namespace engine {
class HttpRequest;
}

namespace MirelSDK {

struct APIEntry;

// The game-server client. Every request goes out as an HTTP POST with the endpoint's logical method in
// "x-method", its body encoded as APIBody says; every outcome reaches the caller through exactly one
// callback, queued and run from this component's per-frame update (at most one reply and one error
// callback per frame). Only the typed send's refusal of a mismatched C/S pair calls back inside the send.
// Nothing is ever retried here. Host, secret and time-out are read once, at init; when they cannot be,
// every send ends with UNKNOWN_ERROR and the reason. Also runs the 30 s heartbeat and keeps the server
// clock offset.
// Main thread only.
class APIManager : public Manager<APIManager> {
public:
    using IMessage = google::protobuf::Message;
    using MessagePtr = std::shared_ptr<IMessage>;
    using ResponseCallback = std::function<void(const MessagePtr& reply)>;
    using ErrorCallback =
        std::function<void(ErrorCode code, const std::string& text, const MessagePtr& reply)>;
    template <class T>
    using TypedResponseCallback = std::function<void(const std::shared_ptr<T>& reply)>;
    template <class T>
    using TypedErrorCallback =
        std::function<void(ErrorCode code, const std::string& text, const std::shared_ptr<T>& reply)>;

    static constexpr float kHeartBeatInterval = 30.0f;

    // Takes the platform's reachability.
    APIManager();

    void InitImmediately() override;

    // Sends any request; the reply is the message named "S" + the request's name without its first letter.
    void Send(const IMessage& imessage, ResponseCallback onResponse, ErrorCallback onError);
    // Sends a T1 whose reply is a T2; a pair that breaks the C/S naming rule is refused at once with
    // PARAMETER_ERROR. T2 = IMessage asks for a generic reply and skips the check.
    template <class T1, class T2>
    void Send(const T1& imessage, TypedResponseCallback<T2> onResponse, TypedErrorCallback<T2> onError);

    bool HasNetwork() const { return m_hasNetwork; }
    int GetNetworkStatus() const { return m_NetworkStatus; }
    bool HasLogin() const;
    LoginStatus loginStatus() const;
    // Forgets both tokens; status LOGOUT.
    void Clear();
    bool Inited() const { return _inited; }

    // Sends one CHeartBeat; its reply sets the server clock offset.
    void HeartBeat();
    // The device's UTC clock in milliseconds plus the offset measured by the last heartbeat.
    uint64_t GetServerTime() const;
    int64_t ServerTimeOffset() const { return serverTimeOffset; }

    // Far above the largest real body (a save, an analytics batch): a reply longer than it, or a body
    // inflating past it, is refused.
    static constexpr size_t kMaxInflatedSize = 16 * 1024 * 1024;
    // What gunzip throws once the inflated bytes pass their bound; inflating stops there.
    struct InflatedTooLarge : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    static std::string gzip(std::string_view bytes);
    // Throws InflatedTooLarge past `maxSize` inflated bytes, std::runtime_error when `bytes` are not a
    // complete gzip stream.
    static std::string gunzip(std::string_view bytes, size_t maxSize = kMaxInflatedSize);

protected:
    void OnFrame(float dt) override;

private:
    // A callback bound to what it receives.
    using PendingCallback = std::function<void()>;
    // The two one-shot wrappers of one request: the first call queues its delivery, later calls do nothing.
    class Delivery;

    void init();
    void TakeReachability();
    void StartSend(const IMessage& imessage, ResponseCallback onResponse, ErrorCallback onError);
    engine::Routine SendRoutine(MessagePtr request, std::shared_ptr<Delivery> delivery);
    void PrepareHttpRequest(engine::HttpRequest& httpRequest, const IMessage& request,
                            const APIEntry& entry) const;
    void ConcludeRequest(const engine::HttpRequest& httpRequest, const std::string& ReqName,
                         Delivery& delivery);
    void HeartBeatStep(float dt);
    // Runs the oldest callback of `queue`, if any; what it throws is reported, never passed on.
    static void DeliverOldest(std::deque<PendingCallback>& queue, const char* kind);
    static void ReportException(const std::string& what);
    // One log line per endpoint and failure until the endpoint's next success; the analytics upload is
    // never logged. The failure is the error code and text (an HTTP status, a transport error or the
    // server's x-errno and x-errmsg), never the body or a token.
    void LogFailure(const std::string& endpoint, ErrorCode code, const std::string& text);
    static bool IsRequestReplyPair(const std::string& request, const std::string& reply);

    template <class T>
    static ResponseCallback Untyped(TypedResponseCallback<T> callback);
    template <class T>
    static ErrorCallback Untyped(TypedErrorCallback<T> callback);

    bool m_hasNetwork = false;
    int m_NetworkStatus = 0;
    bool _inited = false;
    std::string host;
    engine::crypto::Bytes secret;
    int serverTimeout = 0;
    // Why the server settings could not be taken at init; every send then ends with UNKNOWN_ERROR.
    std::string initFailure;
    float heartBeatTimer = 0.0f;
    int64_t serverTimeOffset = 0;
    std::deque<PendingCallback> respCallbakQueue;
    std::deque<PendingCallback> errorCallbackQueue;
    // The failures logged per endpoint since its last success.
    std::map<std::string, std::set<std::string>> reportedFailures;
};

template <class T>
APIManager::ResponseCallback APIManager::Untyped(TypedResponseCallback<T> callback) {
    if (!callback) return nullptr;
    return [callback = std::move(callback)](const MessagePtr& reply) {
        callback(std::dynamic_pointer_cast<T>(reply));
    };
}

template <class T>
APIManager::ErrorCallback APIManager::Untyped(TypedErrorCallback<T> callback) {
    if (!callback) return nullptr;
    return
        [callback = std::move(callback)](ErrorCode code, const std::string& text, const MessagePtr& reply) {
            callback(code, text, std::dynamic_pointer_cast<T>(reply));
        };
}

template <class T1, class T2>
void APIManager::Send(const T1& imessage, TypedResponseCallback<T2> onResponse,
                      TypedErrorCallback<T2> onError) {
    if (!_inited) init();
    if constexpr (std::is_same_v<T2, IMessage>) {
        DebugUtil::LogWarning(
            "MirelSDK.Network.API.APIManager.Send is deprecated, please use "
            "MirelSDK.Network.API.APIManager.Send<T1,T2> instead.");
    } else {
        const std::string& requestType = T1::descriptor()->name();
        const std::string& replyType = T2::descriptor()->name();
        if (!IsRequestReplyPair(requestType, replyType)) {
            DebugUtil::LogError("request type {0} response type {1} not match", requestType, replyType);
            if (onError) onError(ErrorCode::PARAMETER_ERROR, "request and response type not match", nullptr);
            return;
        }
    }
    StartSend(imessage, Untyped<T2>(std::move(onResponse)), Untyped<T2>(std::move(onError)));
}

ENGINE_TYPE_NAME(APIManager, "MirelSDK.Network.API.APIManager")

}  // namespace MirelSDK

#pragma once

#include <google/protobuf/message.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "AccountService.h"
#include "ActivityService.h"
#include "BagService.h"
#include "BiCollector.h"
#include "DebugService.h"
#include "DesignPictures.h"
#include "LocalServerState.h"
#include "MailService.h"
#include "PaymentService.h"
#include "ShopPurchaseService.h"
#include "PlayerCounters.h"
#include "PlayerDocuments.h"
#include "PromotionPackService.h"
#include "ProfileService.h"
#include "RoomService.h"
#include "ServerHandler.h"
#include "UserComplainService.h"
#include "VoteService.h"
#include "platform/crypto/Bytes.h"

namespace localserver {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// A POST as the HTTP front received it.
struct ServerRequest {
    std::string path;
    HeaderList headers;  // in the order sent, where the front keeps it
    std::string body;

    // The first value of a header (letter case ignored), or an empty text.
    std::string Header(std::string_view name) const;
};

struct ServerReply {
    int status = 200;
    HeaderList headers;
    std::string body;
    bool dropConnection = false;  // the front closes the connection before the reply is complete
};

// One request as the server understood it.
struct RecordedCall {
    std::string path;
    HeaderList headers;
    std::string typeName;  // the request type found from path and "x-method"; empty when none
    MessagePtr message;    // the decoded request; null when it did not decode
    std::string error;     // why it did not decode
};

// A GET or HEAD of the resource side as the front received it.
struct ResourceCall {
    std::string method;
    std::string path;

    bool operator==(const ResourceCall&) const = default;
};

// A scripted answer to every request of one type until cleared. Unset parts keep the normal handling.
struct ReplyScript {
    std::optional<int> errnoCode{};  // "x-errno" (and "x-errmsg" = errmsg)
    std::string errmsg = "scripted error";
    MessagePtr reply{};               // the reply message in place of the handler's
    std::optional<int> httpStatus{};  // this HTTP status in place of 200
    bool omitErrmsg = false;          // no "x-errmsg" header
    bool wrongKey = false;            // the reply enciphered under another key
    bool badGzip = false;             // "x-gzip: 1" over bytes that are not gzip
    bool dropConnection = false;      // the connection drops before the reply is complete
    int times = 0;                    // only the next `times` requests of the type (0: all until cleared)
};

// The game server on loopback, transport-agnostic: Handle takes a POST and gives the reply, speaking the
// client's wire protocol from the same endpoint table and body encoding. Login (device road with the
// SHA-1 checksum, Facebook road, refresh road), heartbeat and client configuration are served here, the
// save copies, Facebook binding, player properties, store payments, analytics batches, the bag, the rooms,
// mail, votes, support conversations, promotion packs and debug by the services, and the design pictures of
// the resource side by ServeResource; every other endpoint answers API_NOT_EXISTS_ERROR (4) until it is
// added. Requests needing login must carry a live "x-token" (else 16). A body over kMaxPayloadSize, or one
// inflating past the client's bound, is refused with PARAMETER_ERROR (2). Requests, analytics batches and,
// apart, the resource side's GETs are recorded only while recording is on (tests turn it on), so a
// long-running server keeps none. Reply headers carry no text from the request. Thread-safe.
class LocalGameServer {
public:
    static constexpr size_t kMaxPayloadSize = 32 * 1024 * 1024;

    // `secret` keys the body cipher and the login checksum (never logged).
    LocalGameServer(std::string secret, const std::filesystem::path& databaseFile);
    ~LocalGameServer();

    ServerReply Handle(const ServerRequest& request);
    // A GET of Facebook's graph host: "/{id}/picture" answers a small PNG for a registered Facebook id,
    // anything else 404. Recorded (path only) while recording is on.
    ServerReply HandleGet(const std::string& path);
    // A GET of the resource side: the design pictures (404 for any other path or a missing picture).
    ServerReply ServeResource(const std::string& path);
    // A GET or HEAD of the files the front serves on the resource side: recorded while recording is on;
    // the scripted reply when the path is scripted, else nothing (the front serves it).
    std::optional<ServerReply> GateResource(std::string_view method, const std::string& path);
    // Every GET or HEAD of `path` on the resource side (the design pictures included) answers `httpStatus`
    // until cleared.
    void ScriptResource(const std::string& path, int httpStatus);
    void ClearResourceScript(const std::string& path);
    // Where the resource side is reached; picture addresses begin with it.
    void SetPictureHost(const std::string& host);

    // Every path of the endpoint table, once each.
    static std::vector<std::string> Paths();
    // The path of a request type; throws std::out_of_range for a type without endpoint.
    static const std::string& PathOf(const std::string& requestType);

    void Script(const std::string& requestType, ReplyScript script);
    void ClearScript(const std::string& requestType);

    // Off at first; while on, every request and analytics batch is kept for Requests() and Bi().
    void SetRecording(bool on);
    std::vector<RecordedCall> Requests() const;
    std::vector<RecordedCall> RequestsOf(std::string_view requestType) const;
    // The resource side's GETs and HEADs, in arrival order.
    std::vector<ResourceCall> ResourceRequests() const;
    void ClearRequests();

    // Tokens for a device's player, as a device login would give them.
    IssuedTokens IssueTokens(const std::string& deviceId);
    // The player a device has logged in as; none for a device never seen. Creates nothing.
    std::optional<int64_t> PlayerOfDevice(const std::string& deviceId);
    void ExpireAccessTokens();
    void RevokeRefreshTokens();
    void SetClientConfig(const std::string& route, const std::string& json);
    // The server's clock in ms since 1970-01-01 UTC (the system clock unless set).
    void SetClock(std::function<uint64_t()> nowMs);

    // The services behind the endpoints; their own setters are thread-safe.
    ProfileService& Profiles() { return _profiles; }
    AccountService& Accounts() { return _accounts; }
    PaymentService& Payments() { return _payments; }
    BiCollector& Bi() { return _bi; }
    BagService& Bags() { return _bags; }
    ShopPurchaseService& ShopPurchases() { return _shopPurchases; }
    ActivityService& Activities() { return _activities; }
    PromotionPackService& PromotionPacks() { return _promotionPacks; }
    RoomService& Rooms() { return _rooms; }
    MailService& Mails() { return _mails; }
    VoteService& Votes() { return _votes; }
    UserComplainService& UserComplains() { return _userComplains; }
    DesignPictures& Pictures() { return _pictures; }

private:
    using Outcome = HandlerOutcome;

    RecordedCall Decode(const ServerRequest& request) const;
    Outcome Serve(const RecordedCall& call, const ServerRequest& request);
    // Serve in one database transaction: all of a request's changes land, or none (a refusal or a throw).
    Outcome ServeInOneTransaction(const RecordedCall& call, const ServerRequest& request);
    ServerReply Encode(const RecordedCall& call, const ServerRequest& request, Outcome outcome,
                       const ReplyScript* script) const;
    uint64_t Now() const;

    Outcome Login(const HandlerCall& call);
    Outcome HeartBeat(const HandlerCall& call);
    Outcome GetConfig(const HandlerCall& call);
    Outcome Issued(const IssuedTokens& tokens, uint64_t nowMs);

    const std::string _secret;
    const engine::crypto::Bytes _key;
    mutable std::mutex _mutex;
    LocalServerState _state;
    ProfileService _profiles;
    AccountService _accounts;
    PaymentService _payments;
    BiCollector _bi;
    PlayerDocuments _documents;
    PlayerCounters _counters;
    BagService _bags;
    ActivityService _activities;
    PromotionPackService _promotionPacks;
    ShopPurchaseService _shopPurchases;
    RoomService _rooms;
    MailService _mails;
    DesignPictures _pictures;
    VoteService _votes;
    UserComplainService _userComplains;
    DebugService _debug;
    HandlerTable _handlers;
    std::map<std::string, ReplyScript, std::less<>> _scripts;
    std::map<std::string, int, std::less<>> _resourceScripts;
    bool _recording = false;
    std::vector<RecordedCall> _calls;
    std::vector<ResourceCall> _resourceCalls;
    std::function<uint64_t()> _now;
};

}  // namespace localserver

/*
 * Answers decoded-and-encoded game requests without knowing the transport. A POST runs through
 * Handle, which decodes it to a typed message, applies a script if one is set, otherwise
 * dispatches by type name to a handler inside one database transaction, and encodes the outcome
 * again. The services fill the shared handler table in the constructor and work on one shared
 * state. One mutex guards scripts, recordings and clock, and is held for the whole of Handle, so
 * POST handlers run one at a time. The mutex is not recursive: code called under it must not call
 * back into a public method that locks.
 */
#include "LocalGameServer.h"

#include <algorithm>
#include <chrono>
#include <regex>
#include <stdexcept>
#include <unordered_map>

#include "net/api/APIBody.h"
#include "net/api/APIConfig.h"
#include "platform/account.pb.h"
#include "platform/crypto/Hash.h"
#include "platform/error_code.pb.h"
#include "platform/text/AsciiCase.h"
#include "protocol/MessageRegistry.h"
#include "social/others.pb.h"

namespace localserver {

namespace {

using MirelSDK::APIBody;
using MirelSDK::APIConfig;

// Gives a pointer into the list, so it lasts only as long as the list stays unchanged. Null means
// the header is absent, which differs from present but empty; the first match wins.
const std::string* FindHeader(const HeaderList& headers, std::string_view name) {
    const auto found = std::ranges::find_if(
        headers, [&](const auto& header) { return engine::AsciiCase::Equal(header.first, name); });
    return found == headers.end() ? nullptr : &found->second;
}

// Joins both parts with a space: path "/a" and method "b" give "/a b". The table and the lookup
// must both build their keys here, or no request finds its type.
std::string EndpointKey(std::string_view path, std::string_view method) {
    return std::string(path) + ' ' + std::string(method);
}

// Request type by path and logical method, from the client's own endpoint table.
const std::unordered_map<std::string, std::string>& RequestTypes() {
    // Built once on first use; the language makes this initialization thread-safe, and afterwards
    // the map is only read.
    static const auto types = [] {
        std::unordered_map<std::string, std::string> byEndpoint;
        // If two types share path and method, emplace keeps the one met first and ignores the
        // later one.
        for (const auto& [type, entry] : APIConfig::APIEntries())
            byEndpoint.emplace(EndpointKey(entry.uri, entry.method), type);
        return byEndpoint;
    }();
    return types;
}

// Finds the reply type through the request type's name, so a refusal still carries a body of the
// type belonging to the request. The returned pointer owns the new message.
MessagePtr EmptyReplyOf(const std::string& requestType) {
    return MessagePtr(MessageRegistry::Create(MessageRegistry::ReplyTypeName(requestType)));
}

// The path with its repeated leading slashes folded into one, as front servers do ("//api" is "/api").
std::string_view FoldLeadingSlashes(std::string_view path) {
    while (path.starts_with("//")) path.remove_prefix(1);
    // Still a view of the caller's text: the caller must copy it before that text goes away, as
    // Decode does.
    return path;
}

uint64_t SystemMillis() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count());
}

}  // namespace

// Absent and empty look the same here; code that needs to tell them apart uses FindHeader.
std::string ServerRequest::Header(std::string_view name) const {
    const std::string* value = FindHeader(headers, name);
    return value ? *value : std::string();
}

// Members are built in the order the class declares them, not the order written here. A service
// that takes another one must therefore be declared after it, as _shopPurchases is after
// _promotionPacks and _votes after _pictures. _key reads _secret, not the parameter, which has
// been moved from by then.
LocalGameServer::LocalGameServer(std::string secret, const std::filesystem::path& databaseFile)
    : _secret(std::move(secret)),
      _key(_secret.begin(), _secret.end()),
      _state(databaseFile),
      _profiles(_state),
      _accounts(_state),
      _payments(_state),
      _documents(_state),
      _counters(_state),
      _bags(_state, _documents, _counters),
      _activities(_bags),
      _shopPurchases(_payments, _bags, _activities, _promotionPacks),
      _rooms(_documents, _counters, _bags, _activities),
      _mails(_documents, _bags),
      _votes(_documents, _counters, _bags, _rooms, _pictures),
      _userComplains(_documents),
      _debug(_bags, _rooms),
      _now(SystemMillis) {
    if (_key.empty()) throw std::invalid_argument("local server: the server secret is empty");
    // Keys are the request type names that Decode puts in typeName. Capturing this is sound
    // because the mutex member makes the server neither copyable nor movable.
    _handlers.emplace("CLogin", [this](const HandlerCall& call) { return Login(call); });
    _handlers.emplace("CHeartBeat", [this](const HandlerCall& call) { return HeartBeat(call); });
    _handlers.emplace("CGetConfig", [this](const HandlerCall& call) { return GetConfig(call); });
    _profiles.AddHandlers(_handlers);
    _accounts.AddHandlers(_handlers);
    _payments.AddHandlers(_handlers);
    _bi.AddHandlers(_handlers);
    _bags.AddHandlers(_handlers);
    _activities.AddHandlers(_handlers);
    _shopPurchases.AddHandlers(_handlers);
    _promotionPacks.AddHandlers(_handlers);
    _rooms.AddHandlers(_handlers);
    _mails.AddHandlers(_handlers);
    _votes.AddHandlers(_handlers);
    _userComplains.AddHandlers(_handlers);
    _debug.AddHandlers(_handlers);
}

LocalGameServer::~LocalGameServer() = default;

std::vector<std::string> LocalGameServer::Paths() {
    std::vector<std::string> paths;
    for (const auto& [type, entry] : APIConfig::APIEntries()) paths.push_back(entry.uri);
    // std::unique removes only neighbouring duplicates, so the sort has to come first. Paths
    // repeat where types differ only by their method.
    std::ranges::sort(paths);
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

// The picture's length is passed explicitly because the bytes contain zeros, at which a plain C
// string would end. A recorded entry here has an empty type name, so Requests shows it but
// RequestsOf does not find it under a request type.
ServerReply LocalGameServer::HandleGet(const std::string& path) {
    // A 2x2 PNG, every pixel the same colour.
    static const std::string kPicture(
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08"
        "\x06\x00\x00\x00\x72\xb6\x0d\x24\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\xb0\x8e\x9c\xf1\x1f"
        "\x84\x19\x60\x0c\x00\x49\x08\x08\xad\x14\x37\xbb\x2c\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60"
        "\x82",
        74);
    static const std::regex kPicturePath(R"(/([0-9]+)/picture)");
    {
        std::lock_guard lock(_mutex);
        if (_recording) _calls.push_back({path, {}, {}, nullptr, {}});
    }
    std::smatch id;
    // The pattern must match the whole path: "/12/picture" yields the id "12", while
    // "/12/picture/x" and "/ab/picture" give 404. The id is looked up only after a match, since
    // id[1] is filled by it.
    if (!std::regex_match(path, id, kPicturePath) || !_accounts.KnowsFacebookId(id[1].str()))
        return {404, {}, "no picture"};
    return {200, {}, kPicture};
}

const std::string& LocalGameServer::PathOf(const std::string& requestType) {
    return APIConfig::APIEntries().at(requestType).uri;
}

// The order matters: a request is recorded before it can be refused, and a script needs only the
// type name, so it also answers a request whose body did not decode.
ServerReply LocalGameServer::Handle(const ServerRequest& request) {
    std::lock_guard lock(_mutex);
    RecordedCall call = Decode(request);
    if (_recording) _calls.push_back(call);
    if (call.typeName.empty()) return {404, {}, "no endpoint for " + request.path};
    std::optional<ReplyScript> scripted;
    if (const auto script = _scripts.find(call.typeName); script != _scripts.end()) {
        // A copy, because the entry may be erased on the next line while its settings are still
        // needed for the encoding. With times = 2 the first request leaves 1 and the second
        // reaches 0 and removes the script, yet is still answered by it. A starting value of 0 is
        // never counted down.
        scripted = script->second;
        if (script->second.times > 0 && --script->second.times == 0) _scripts.erase(script);
    }
    // Returns before the transaction, so a dropped request never reaches its handler and changes
    // nothing in the state.
    if (scripted && scripted->dropConnection) {
        ServerReply dropped;
        dropped.dropConnection = true;
        return dropped;
    }
    Outcome outcome;
    // Only a scripted errno or reply replaces the handler. A script with just an HTTP status, say
    // 500, still runs the handler and commits its changes; only the encoded answer differs. The
    // errno test asks whether a value is set, so a scripted 0 counts too.
    if (scripted && (scripted->errnoCode || scripted->reply)) {
        outcome.errnoCode = scripted->errnoCode.value_or(0);
        if (scripted->errnoCode) outcome.errmsg = scripted->errmsg;
        outcome.reply = scripted->reply;
    } else {
        outcome = ServeInOneTransaction(call, request);
    }
    return Encode(call, request, std::move(outcome), scripted ? &*scripted : nullptr);
}

// The gate comes first, so the request is recorded and a script wins even when the picture does
// not exist. Its lock is released before the picture is fetched.
ServerReply LocalGameServer::ServeResource(const std::string& path) {
    if (std::optional<ServerReply> scripted = GateResource("GET", path)) return std::move(*scripted);
    std::optional<std::string> picture = _pictures.Serve(path);
    if (!picture) return {404, {}, "not found"};
    return {200, {{"Content-Type", "image/jpeg"}}, std::move(*picture)};
}

// An empty result means no script is set and the caller should serve the path itself. Recording
// happens before the lookup, so scripted and unscripted requests are both listed.
std::optional<ServerReply> LocalGameServer::GateResource(std::string_view method, const std::string& path) {
    std::lock_guard lock(_mutex);
    if (_recording) _resourceCalls.push_back({std::string(method), path});
    const auto script = _resourceScripts.find(path);
    if (script == _resourceScripts.end()) return std::nullopt;
    return ServerReply{script->second, {}, "scripted", false};
}

void LocalGameServer::ScriptResource(const std::string& path, int httpStatus) {
    std::lock_guard lock(_mutex);
    // A second script for the same path replaces the status of the first.
    _resourceScripts[path] = httpStatus;
}

void LocalGameServer::ClearResourceScript(const std::string& path) {
    std::lock_guard lock(_mutex);
    _resourceScripts.erase(path);
}

void LocalGameServer::SetPictureHost(const std::string& host) {
    _pictures.SetHost(host);
    _rooms.SetPictureHost(host);
}

// Reports failure in the result instead of throwing for a bad body. An empty typeName means no
// endpoint; a set typeName with a null message means the endpoint is known but the body was
// refused, with the reason in error. Handle turns the first into a 404 and Serve the second into
// PARAMETER_ERROR.
RecordedCall LocalGameServer::Decode(const ServerRequest& request) const {
    // The folded path is both looked up and recorded, so "//api" appears as "/api" in the
    // recordings.
    RecordedCall call{std::string(FoldLeadingSlashes(request.path)), request.headers, {}, nullptr, {}};
    const auto type = RequestTypes().find(EndpointKey(call.path, request.Header("x-method")));
    if (type == RequestTypes().end()) {
        call.error = "no endpoint for " + request.path + " with x-method " + request.Header("x-method");
        return call;
    }
    call.typeName = type->second;
    // Checked before any deciphering or inflating, so an oversized body costs no such work.
    // Exactly kMaxPayloadSize bytes still pass.
    if (request.body.size() > kMaxPayloadSize) {
        call.error = "body over " + std::to_string(kMaxPayloadSize) + " bytes";
        return call;
    }
    try {
        // The header's presence alone decides; its value is not read.
        const bool gzipped = FindHeader(request.headers, "x-gzip") != nullptr;
        const std::string bytes = APIBody::Decode(request.body, gzipped, _key);
        MessagePtr message(MessageRegistry::Create(call.typeName));
        if (!message->ParseFromString(bytes))
            throw std::runtime_error("body does not parse as " + call.typeName);
        // Set only after a successful parse, so a message that is not null is always complete.
        call.message = std::move(message);
    } catch (const std::exception& e) {
        call.error = e.what();
    }
    return call;
}

// Checks run in a fixed order: body, then login, then handler. An expired token is therefore
// reported even for an endpoint that has no handler.
LocalGameServer::Outcome LocalGameServer::Serve(const RecordedCall& call, const ServerRequest& request) {
    if (!call.message) return {ErrorCode::PARAMETER_ERROR, call.error, nullptr};
    // Read once, so the token check and the handler judge by the same moment.
    const uint64_t now = Now();
    // Looked up for endpoints without login too; their handlers get an empty player when the token
    // is missing or no longer valid.
    const std::optional<int64_t> player = _state.PlayerForToken(request.Header("x-token"), now);
    if (!APIConfig::APIEntries().at(call.typeName).ignoreAuth && !player)
        return {ErrorCode::TOKEN_EXPIRE_ERROR, "token expired", nullptr};
    const auto handler = _handlers.find(call.typeName);
    if (handler == _handlers.end())
        return {ErrorCode::API_NOT_EXISTS_ERROR, "not served by the local server: " + call.typeName, nullptr};
    return handler->second(HandlerCall{*call.message, player, now});
}

// Must run under _mutex, as Handle does, so that transactions on the shared state do not overlap.
// A handler may write first and refuse later: any errno other than 0 rolls its writes back.
LocalGameServer::Outcome LocalGameServer::ServeInOneTransaction(const RecordedCall& call,
                                                                const ServerRequest& request) {
    _state.Begin();
    Outcome outcome;
    try {
        outcome = Serve(call, request);
    } catch (...) {
        // Without this rollback a throwing handler would leave the transaction open for the next
        // request's Begin. The exception then goes on to the caller of Handle.
        _state.Rollback();
        throw;
    }
    if (outcome.errnoCode == 0)
        _state.Commit();
    else
        _state.Rollback();  // a refusal changes nothing
    return outcome;
}

// Turns an outcome into a reply: errno and message go into headers, the message body is
// enciphered. The script is null when none applied, and its faults are put in here, after the
// handler's work is settled.
ServerReply LocalGameServer::Encode(const RecordedCall& call, const ServerRequest& request, Outcome outcome,
                                    const ReplyScript* script) const {
    if (!outcome.reply) outcome.reply = EmptyReplyOf(call.typeName);
    engine::crypto::Bytes key = _key;
    // Alters the local copy; _key itself stays intact for later requests.
    if (script && script->wrongKey) key.push_back('!');
    MirelSDK::EncodedBody body = APIBody::Encode(*outcome.reply, request.Header("x-accept-gzip") == "1", key);
    // Claims gzip whatever the client accepts. The bytes are enciphered with the current key, so
    // the client deciphers them properly and fails only at inflating, unless wrongKey is set as
    // well.
    if (script && script->badGzip) body = {APIBody::Cipher("these bytes are not gzip", key), true};

    ServerReply reply;
    if (script && script->httpStatus) reply.status = *script->httpStatus;
    reply.headers.emplace_back("x-errno", std::to_string(outcome.errnoCode));
    if (!(script && script->omitErrmsg)) reply.headers.emplace_back("x-errmsg", outcome.errmsg);
    if (body.gzipped) reply.headers.emplace_back("x-gzip", "1");
    if (reply.status != 304) reply.body = std::move(body.bytes);  // a 304 has no body
    return reply;
}

// Takes no lock, because its callers already hold _mutex and locking again would deadlock. A new
// caller must hold it too, since SetClock replaces _now under it.
uint64_t LocalGameServer::Now() const {
    return _now();
}

// Tries the three roads in order and uses the first field that is filled: a request with a refresh
// token is judged by that alone, and a bad one is refused without falling back to the device. The
// roads meet again at issuing the tokens.
LocalGameServer::Outcome LocalGameServer::Login(const HandlerCall& call) {
    const auto& login = dynamic_cast<const CLogin&>(call.message);
    std::optional<int64_t> player;
    if (!login.refresh_token().empty()) {
        player = _state.TakeRefreshToken(login.refresh_token());
        if (!player) return {ErrorCode::REFRESH_TOKEN_EXPIRE_ERROR, "refresh token expired", nullptr};
    } else if (!login.facebook_token().empty()) {
        player = _accounts.PlayerForFacebookLogin(login.facebook_token());
        if (!player) return {ErrorCode::FACEBOOK_AUTH_EXPIRE_ERROR, "facebook token not valid", nullptr};
    } else {
        const std::string expected = engine::crypto::Hash::Sha1Hex(login.device_id() + _secret);
        // An empty device id is refused even with a matching checksum, or all such clients would
        // share one player.
        if (login.device_id().empty() || login.checksum() != expected)
            return {ErrorCode::CHECKSUM_ERROR, "checksum error", nullptr};
        player = _state.PlayerForDevice(login.device_id());
    }
    Outcome outcome = Issued(_state.IssueTokens(*player, call.nowMs), call.nowMs);
    // Adds to the reply in place. The cast relies on Issued having put an SLogin there and would
    // throw std::bad_cast for another type.
    _accounts.AddFacebookFacts(*player, dynamic_cast<SLogin&>(*outcome.reply));
    return outcome;
}

LocalGameServer::Outcome LocalGameServer::Issued(const IssuedTokens& tokens, uint64_t nowMs) {
    auto reply = std::make_shared<SLogin>();
    reply->set_player_id(static_cast<uint64_t>(tokens.playerId));
    reply->set_token(tokens.token);
    reply->set_refresh_token(tokens.refreshToken);
    reply->set_timestamp(nowMs);
    // The values are unsigned, so a plain subtraction would wrap to a huge lifetime for a token
    // already past its time. Expiry 5000 at time 2000 gives 3000; expiry 2000 at time 5000 gives
    // 0.
    reply->set_expire(tokens.expire > nowMs ? tokens.expire - nowMs : 0);  // the access token's lifetime
    return {0, "ok", reply};
}

LocalGameServer::Outcome LocalGameServer::HeartBeat(const HandlerCall& call) {
    auto reply = std::make_shared<SHeartBeat>();
    reply->set_timestamp(call.nowMs);
    return {0, "ok", reply};
}

LocalGameServer::Outcome LocalGameServer::GetConfig(const HandlerCall& call) {
    const auto& route = dynamic_cast<const CGetConfig&>(call.message).route();
    const auto json = _state.ClientConfig(route);
    // The route stays out of the reply headers: outside text never becomes a header value.
    if (!json) return {ErrorCode::PARAMETER_ERROR, "no client config for this route", nullptr};
    auto reply = std::make_shared<SGetConfig>();
    reply->mutable_config()->set_json(*json);
    return {0, "ok", reply};
}

void LocalGameServer::Script(const std::string& requestType, ReplyScript script) {
    std::lock_guard lock(_mutex);
    // Replaces an earlier script of the type as a whole, including what was left of its times
    // count.
    _scripts[requestType] = std::move(script);
}

void LocalGameServer::ClearScript(const std::string& requestType) {
    std::lock_guard lock(_mutex);
    _scripts.erase(requestType);
}

// Switching off stops new entries but keeps those already gathered; ClearRequests removes them.
void LocalGameServer::SetRecording(bool on) {
    std::lock_guard lock(_mutex);
    _recording = on;
    _bi.SetRecording(on);
}

// Returns a copy made under the lock, so the caller can walk it while requests keep arriving. The
// decoded messages themselves are shared with the recording, not cloned.
std::vector<RecordedCall> LocalGameServer::Requests() const {
    std::lock_guard lock(_mutex);
    return _calls;
}

std::vector<RecordedCall> LocalGameServer::RequestsOf(std::string_view requestType) const {
    std::lock_guard lock(_mutex);
    std::vector<RecordedCall> matching;
    std::ranges::copy_if(_calls, std::back_inserter(matching),
                         [&](const RecordedCall& call) { return call.typeName == requestType; });
    return matching;
}

std::vector<ResourceCall> LocalGameServer::ResourceRequests() const {
    std::lock_guard lock(_mutex);
    return _resourceCalls;
}

// Empties both request lists; the analytics batches held by _bi stay.
void LocalGameServer::ClearRequests() {
    std::lock_guard lock(_mutex);
    _calls.clear();
    _resourceCalls.clear();
}

// Skips the checksum that Login demands, and uses the server's clock, so a clock set by SetClock
// also governs these tokens.
IssuedTokens LocalGameServer::IssueTokens(const std::string& deviceId) {
    std::lock_guard lock(_mutex);
    return _state.IssueTokens(_state.PlayerForDevice(deviceId), Now());
}

std::optional<int64_t> LocalGameServer::PlayerOfDevice(const std::string& deviceId) {
    std::lock_guard lock(_mutex);
    return _state.FindPlayerForDevice(deviceId);
}

void LocalGameServer::ExpireAccessTokens() {
    std::lock_guard lock(_mutex);
    _state.ExpireAccessTokens();
}

void LocalGameServer::RevokeRefreshTokens() {
    std::lock_guard lock(_mutex);
    _state.RevokeRefreshTokens();
}

void LocalGameServer::SetClientConfig(const std::string& route, const std::string& json) {
    std::lock_guard lock(_mutex);
    _state.SetClientConfig(route, json);
}

// The function runs under _mutex, so it must not call the server's locking methods. It must not be
// empty either: the next Now would throw std::bad_function_call.
void LocalGameServer::SetClock(std::function<uint64_t()> nowMs) {
    std::lock_guard lock(_mutex);
    _now = std::move(nowMs);
}

}  // namespace localserver

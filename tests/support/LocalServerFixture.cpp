/*
 * Runs the game server inside the test process behind the loopback transport and points the API
 * settings at it. A POST goes from the transport through the handler made by ServerHandler into
 * the game server, and the answer returns as a LoopbackReply. Faults are set on the transport by
 * path, so the game server takes no part in them.
 */
#include "support/LocalServerFixture.h"

#include <atomic>
#include <memory>
#include <stdexcept>

#include "net/account/AccountManager.h"
#include "net/api/APIEnvironment.h"
#include "platform/crypto/Hex.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/prefs/SecureStore.h"

namespace {

std::string NewSecret() {
    const auto bytes = engine::crypto::SecureRandom::Generate(6);
    if (!bytes) throw std::runtime_error("no random bytes for the test secret");
    return engine::crypto::Hex::Encode(*bytes);
}

testsupport::LoopbackReply ToLoopback(localserver::ServerReply reply) {
    return {reply.status, std::move(reply.headers), std::move(reply.body)};
}

}  // namespace

// secret_ is declared before server_ and so is ready when the server is built with it.
LocalServerSession::LocalServerSession(const std::filesystem::path& dataFolder)
    : secret_(NewSecret()),
      server_(std::make_unique<localserver::LocalGameServer>(secret_, dataFolder / "localserver.sqlite")) {
    server_->SetRecording(true);
    for (const std::string& path : localserver::LocalGameServer::Paths()) transport_.OnPost(path, ServerHandler());
    transport_.OnGetUnder(localserver::DesignPictures::kFolder,
                          [server = server_.get()](const testsupport::RecordedRequest& request) {
                              return ToLoopback(server->ServeResource(request.path));
                          });
    // Url() holds the port bound by Start, so the picture host and the settings can only be set
    // after it.
    transport_.Start();
    server_->SetPictureHost(Url());
    // The url and secret are captured by value, so the lambda holds no reference to the session.
    MirelSDK::APIEnvironment::Server = [url = Url(), secret = secret_] {
        return MirelSDK::APIEnvironment::ServerSettings{url, secret, 15};
    };
}

LocalServerSession::~LocalServerSession() {
    // Stopping first ends the handlers, which hold a plain pointer to the server.
    transport_.Stop();
    MirelSDK::APIEnvironment::Reset();
}

// The new fault record replaces the path's earlier one, so a delay set after DropConnections also
// ends the dropping.
void LocalServerSession::DelayReplies(const std::string& requestType, std::chrono::milliseconds delay) {
    testsupport::LoopbackFaults faults;
    faults.delay = delay;
    transport_.SetFaults(localserver::LocalGameServer::PathOf(requestType), faults);
}

void LocalServerSession::DropConnections(const std::string& requestType) {
    testsupport::LoopbackFaults faults;
    faults.dropBeforeReply = true;
    transport_.SetFaults(localserver::LocalGameServer::PathOf(requestType), faults);
}

testsupport::LoopbackServer::PostHandler LocalServerSession::ServerHandler() {
    return [server = server_.get()](const testsupport::RecordedRequest& request) {
        return ToLoopback(server->Handle({request.path, request.headers, request.body}));
    };
}

// The handler is copied for each request, so the copies share one counter. With `times` 2,
// fetch_sub returns 2 and 1 for two 500 replies, then 0, and the request is served.
void LocalServerSession::FailNext(const std::string& requestType, int times) {
    transport_.OnPost(localserver::LocalGameServer::PathOf(requestType),
                      [remaining = std::make_shared<std::atomic<int>>(times),
                       handle = ServerHandler()](const testsupport::RecordedRequest& request) {
                          if (remaining->fetch_sub(1) > 0) return testsupport::LoopbackReply{.status = 500};
                          return handle(request);
                      });
}

localserver::IssuedTokens LocalServerSession::SeedLogin(const std::string& deviceId) {
    localserver::IssuedTokens tokens = Server().IssueTokens(deviceId);
    engine::SecureStore::Set(MirelSDK::AccountManager::kTokenKey, tokens.token);
    engine::SecureStore::Set(MirelSDK::AccountManager::kRefreshTokenKey, tokens.refreshToken);
    engine::SecureStore::Set(MirelSDK::AccountManager::kTokenExpireKey, std::to_string(tokens.expire));
    return tokens;
}

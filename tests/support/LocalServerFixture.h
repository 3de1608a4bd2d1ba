#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "LocalGameServer.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"

// The local game server running in-process on 127.0.0.1 (ephemeral port), and the request pipeline
// pointed at it: server address, a shared secret made for this session (random, so no secret lives in
// source) and the default 15 s time-out. The transport is the loopback test server, so every request is
// also recorded there with its headers in the order sent, and transport faults are switched per path.
// The transport's GETs below "/room_img/" are the server's design pictures. The server records every
// request and analytics batch. Lives inside an engine test (its database goes into `dataFolder`).
class LocalServerSession {
public:
    explicit LocalServerSession(const std::filesystem::path& dataFolder);
    ~LocalServerSession();

    localserver::LocalGameServer& Server() { return *server_; }
    testsupport::LoopbackServer& Transport() { return transport_; }
    const std::string& Secret() const { return secret_; }
    // Tokens of a device login, seeded in the credential store before the account manager starts.
    localserver::IssuedTokens SeedLogin(const std::string& deviceId = "device-1");
    std::string Url() const { return transport_.Url(""); }

    // The requests of type T the server has received, decoded, in arrival order.
    template <class T>
    std::vector<T> Received() {
        std::vector<T> requests;
        for (const auto& call : Server().RequestsOf(T::descriptor()->name())) {
            if (const auto message = std::dynamic_pointer_cast<T>(call.message)) requests.push_back(*message);
        }
        return requests;
    }

    // Faults of the transport for every request to the path of `requestType` (shared by the types of
    // one path).
    void DelayReplies(const std::string& requestType, std::chrono::milliseconds delay);
    void DropConnections(const std::string& requestType);
    // The next `times` requests of the type answer HTTP 500 without reaching the server; later ones are
    // served as usual.
    void FailNext(const std::string& requestType, int times);

    // What serves a request from the game server, for a test's own handler to wrap.
    testsupport::LoopbackServer::PostHandler ServerHandler();

private:

    std::string secret_;
    std::unique_ptr<localserver::LocalGameServer> server_;
    testsupport::LoopbackServer transport_;
};

// An EngineFixture with a LocalServerSession.
class LocalServerFixture : public EngineFixture {
protected:
    LocalServerFixture() : session_(DataFolder()) {}

    localserver::LocalGameServer& Server() { return session_.Server(); }
    testsupport::LoopbackServer& Transport() { return session_.Transport(); }
    const std::string& Secret() const { return session_.Secret(); }
    localserver::IssuedTokens SeedLogin(const std::string& deviceId = "device-1") {
        return session_.SeedLogin(deviceId);
    }
    std::string Url() const { return session_.Url(); }
    template <class T>
    std::vector<T> Received() {
        return session_.Received<T>();
    }
    void DelayReplies(const std::string& requestType, std::chrono::milliseconds delay) {
        session_.DelayReplies(requestType, delay);
    }
    void DropConnections(const std::string& requestType) { session_.DropConnections(requestType); }

private:
    LocalServerSession session_;
};

#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "LocalServerState.h"
#include "ServerHandler.h"
#include "platform/account.pb.h"

namespace localserver {

// Facebook binding and player properties. Facebook access tokens are checked against the accounts that
// tests register (AddFacebookAccount), standing in for the server's question to Facebook.
class AccountService {
public:
    explicit AccountService(LocalServerState& state);

    // Adds this service's handlers to the server's table.
    void AddHandlers(HandlerTable& handlers);

    // The Facebook account behind a Facebook access token. Thread-safe.
    void AddFacebookAccount(const std::string& facebookToken, FacebookBinding account);
    // Whether some registered Facebook account has this id. Thread-safe.
    bool KnowsFacebookId(const std::string& facebookId);
    // The player record CGetPlayerProperties answers for `playerId` (its player id is always set).
    // Thread-safe.
    void SetPlayerProperties(int64_t playerId, PlayerProperties properties);

    // The Facebook road of the login: the Facebook account's player, made on first sight; none when the
    // token is unknown. The server serialises the calls.
    std::optional<int64_t> PlayerForFacebookLogin(const std::string& facebookToken);
    // The player's Facebook facts, when bound, into a login reply.
    void AddFacebookFacts(int64_t playerId, SLogin& reply);

private:
    std::optional<FacebookBinding> AccountOf(const std::string& facebookToken);
    HandlerOutcome BindFacebook(const HandlerCall& call);
    HandlerOutcome UnbindFacebook(const HandlerCall& call);
    HandlerOutcome GetPlayerProperties(const HandlerCall& call);

    LocalServerState& _state;
    std::mutex _mutex;
    std::map<std::string, FacebookBinding> _facebookAccounts;
    std::map<int64_t, PlayerProperties> _playerProperties;
};

}  // namespace localserver

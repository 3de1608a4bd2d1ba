/*
 * Answers the messages that bind and unbind a Facebook account and read a player's properties, and
 * resolves Facebook tokens for the login. Token-to-account entries and scripted player records
 * live here under _mutex, while the link between player and account lives in LocalServerState. A
 * token is first turned into an account by AccountOf, and the account then goes to the state. The
 * lock is released before the state is called, so the two are not held together.
 */
#include "AccountService.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/error_code.pb.h"

namespace localserver {

namespace {

// Copies a Facebook account into any message with the three facebook_* fields.
template <class Message>
void SetFacebookFacts(const FacebookBinding& account, Message& message) {
    message.set_facebook_id(account.facebookId);
    message.set_facebook_name(account.name);
    message.set_facebook_email(account.email);
}

}  // namespace

AccountService::AccountService(LocalServerState& state) : _state(state) {}

void AccountService::AddHandlers(HandlerTable& handlers) {
    // The handlers capture this, so the service must outlive the table they are put in.
    handlers.emplace("CBindFacebook", [this](const HandlerCall& call) { return BindFacebook(call); });
    handlers.emplace("CUnbindFacebook", [this](const HandlerCall& call) { return UnbindFacebook(call); });
    handlers.emplace("CGetPlayerProperties",
                     [this](const HandlerCall& call) { return GetPlayerProperties(call); });
}

void AccountService::AddFacebookAccount(const std::string& facebookToken, FacebookBinding account) {
    std::lock_guard lock(_mutex);
    // Registering a token again replaces its account.
    _facebookAccounts[facebookToken] = std::move(account);
}

bool AccountService::KnowsFacebookId(const std::string& facebookId) {
    std::lock_guard lock(_mutex);
    // The map is keyed by token, so finding an id means scanning the values.
    return std::ranges::any_of(_facebookAccounts,
                               [&](const auto& entry) { return entry.second.facebookId == facebookId; });
}

void AccountService::SetPlayerProperties(int64_t playerId, PlayerProperties properties) {
    std::lock_guard lock(_mutex);
    _playerProperties[playerId] = std::move(properties);
}

// Returns a copy, so the caller can use the account after the lock is gone, even if a test
// replaces the entry meanwhile.
std::optional<FacebookBinding> AccountService::AccountOf(const std::string& facebookToken) {
    std::lock_guard lock(_mutex);
    const auto found = _facebookAccounts.find(facebookToken);
    if (found == _facebookAccounts.end()) return std::nullopt;
    return found->second;
}

std::optional<int64_t> AccountService::PlayerForFacebookLogin(const std::string& facebookToken) {
    const auto account = AccountOf(facebookToken);
    if (!account) return std::nullopt;
    return _state.PlayerForFacebook(*account);
}

void AccountService::AddFacebookFacts(int64_t playerId, SLogin& reply) {
    if (const auto bound = _state.FacebookOf(playerId)) SetFacebookFacts(*bound, reply);
}

HandlerOutcome AccountService::BindFacebook(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CBindFacebook&>(call.message);
    const auto account = AccountOf(request.facebook_token());
    if (!account) return {ErrorCode::FACEBOOK_AUTH_EXPIRE_ERROR, "facebook token not valid", nullptr};
    const auto bound = _state.BoundPlayer(account->facebookId);
    // A binding to the same player passes on and is answered as a success. With the account bound
    // to player 7, a repeat from player 7 gets "ok" and one from player 8 is refused.
    if (bound && *bound != *call.player)
        return {ErrorCode::FACEBOOK_ALREADY_BINDED_ERROR, "facebook account bound to another player",
                nullptr};
    // Skipped when the account is already this player's; otherwise the state's refusal means the
    // player holds a different account.
    if (!bound && !_state.BindFacebook(*call.player, *account))
        return {ErrorCode::FACEBOOK_ALREADY_BINDED_ERROR, "player bound to another facebook account",
                nullptr};
    auto reply = std::make_shared<SBindFacebook>();
    SetFacebookFacts(*account, *reply);
    return {0, "ok", reply};
}

HandlerOutcome AccountService::UnbindFacebook(const HandlerCall& call) {
    _state.UnbindFacebook(*call.player);
    return {0, "ok", std::make_shared<SUnbindFacebook>()};
}

HandlerOutcome AccountService::GetPlayerProperties(const HandlerCall& call) {
    auto reply = std::make_shared<SGetPlayerProperties>();
    PlayerProperties& properties = *reply->mutable_player_properties();
    {
        std::lock_guard lock(_mutex);
        const auto found = _playerProperties.find(*call.player);
        // Without a stored record the message stays empty, and the lines below fill in what the
        // server knows itself.
        if (found != _playerProperties.end()) properties = found->second;
    }
    // Set after the copy, which would otherwise overwrite it with the stored record's id.
    properties.set_player_id(std::to_string(*call.player));
    // A live binding wins over the record's Facebook fields; with no binding those fields go out
    // as stored.
    if (const auto bound = _state.FacebookOf(*call.player)) SetFacebookFacts(*bound, properties);
    return {0, "ok", reply};
}

}  // namespace localserver

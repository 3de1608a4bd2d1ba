#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class SqliteDatabase;
class SqliteStatement;
}  // namespace engine

namespace localserver {

struct IssuedTokens {
    int64_t playerId = 0;
    std::string token;
    std::string refreshToken;
    uint64_t expire = 0;  // ms since 1970-01-01 UTC
};

// A player's Facebook account.
struct FacebookBinding {
    std::string facebookId;
    std::string name;
    std::string email;
};

// The local server's players, tokens and client configurations in one SQLite file; every statement is
// prepared, every outside value a bound parameter. Not thread-safe: the server serialises calls.
class LocalServerState {
public:
    static constexpr uint64_t kTokenLifetimeMs = 24ull * 60 * 60 * 1000;

    explicit LocalServerState(const std::filesystem::path& databaseFile);
    ~LocalServerState();

    // The player of a device, created on first sight. Devices and Facebook-made players have key spaces
    // of their own: no device id names a player of the Facebook road.
    int64_t PlayerForDevice(const std::string& deviceId);
    // The player of a device that has been seen; none otherwise (nothing is created).
    std::optional<int64_t> FindPlayerForDevice(const std::string& deviceId);
    std::optional<int64_t> PlayerForToken(const std::string& token, uint64_t nowMs);
    // The player of a refresh token, which stops working here: a refresh hands out new tokens.
    std::optional<int64_t> TakeRefreshToken(const std::string& refreshToken);
    // New access and refresh tokens for a player, the access token valid for kTokenLifetimeMs.
    IssuedTokens IssueTokens(int64_t playerId, uint64_t nowMs);
    // Every access token stops working (the next request needing login gets 16).
    void ExpireAccessTokens();
    // Every refresh token stops working (the next refresh login gets 17).
    void RevokeRefreshTokens();

    // The player of a Facebook account, created (and bound to it) on first sight.
    int64_t PlayerForFacebook(const FacebookBinding& account);
    // The player bound to a Facebook id; none when unbound.
    std::optional<int64_t> BoundPlayer(const std::string& facebookId);
    std::optional<FacebookBinding> FacebookOf(int64_t playerId);
    // Binds the player to the account; false when the account or the player is bound already.
    bool BindFacebook(int64_t playerId, const FacebookBinding& account);
    void UnbindFacebook(int64_t playerId);

    // The route the client's ad policy asks with; it starts with test values of the remote ad configuration.
    static constexpr const char* kAdConfigRoute = "";
    std::optional<std::string> ClientConfig(const std::string& route);
    void SetClientConfig(const std::string& route, const std::string& json);

    // One write transaction on the file: every change between Begin and Commit lands together, or none
    // after Rollback (or a crash).
    void Begin();
    void Commit();
    void Rollback();

    // A statement on the open file, for the services that keep tables of their own in it.
    std::unique_ptr<engine::SqliteStatement> Prepare(std::string_view sql);

private:
    // The player of a login key ("device:<id>", "facebook:<id>"), created on first sight.
    int64_t PlayerForKey(const std::string& key);

    std::unique_ptr<engine::SqliteDatabase> _database;
    std::unique_ptr<engine::SqliteStatement> _addPlayer;
    std::unique_ptr<engine::SqliteStatement> _findPlayer;
    std::unique_ptr<engine::SqliteStatement> _addToken;
    std::unique_ptr<engine::SqliteStatement> _findToken;
    std::unique_ptr<engine::SqliteStatement> _addRefreshToken;
    std::unique_ptr<engine::SqliteStatement> _findRefreshToken;
    std::unique_ptr<engine::SqliteStatement> _dropRefreshToken;
    std::unique_ptr<engine::SqliteStatement> _expireTokens;
    std::unique_ptr<engine::SqliteStatement> _revokeRefreshTokens;
    std::unique_ptr<engine::SqliteStatement> _bindFacebook;
    std::unique_ptr<engine::SqliteStatement> _findFacebookPlayer;
    std::unique_ptr<engine::SqliteStatement> _findFacebookOf;
    std::unique_ptr<engine::SqliteStatement> _unbindFacebook;
    std::unique_ptr<engine::SqliteStatement> _findConfig;
    std::unique_ptr<engine::SqliteStatement> _setConfig;
};

}  // namespace localserver

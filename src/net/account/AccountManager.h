#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "framework/Manager.h"
#include "net/account/LoginStatus.h"
#include "platform/engine/TypeName.h"

namespace MirelSDK {

// The player's login with the game server: the status the request pipeline reads, the access and
// refresh tokens and their expiry, kept in the protected credential store (never in the stored settings,
// never in a log line). Main thread only.
class AccountManager : public Manager<AccountManager> {
public:
    // "No expiry known".
    static constexpr uint64_t kNoExpiry = std::numeric_limits<uint64_t>::max();
    static constexpr const char* kTokenKey = "token";
    static constexpr const char* kRefreshTokenKey = "refreshToken";
    static constexpr const char* kTokenExpireKey = "tokenExpire";

    AccountManager() = default;

    // Runs InitImmediately unless it has run.
    void Init();
    // The start-up decision from the stored tokens (moved out of the stored settings once).
    void InitImmediately() override;

    // The server answered TOKEN_EXPIRE_ERROR (16): the access token is dropped.
    void OnTokenExpire();
    // The server answered REFRESH_TOKEN_EXPIRE_ERROR (17): both tokens are dropped, status LOGOUT.
    void OnRefreshTokenExpire();
    // Forgets both tokens and their stored values; status LOGOUT.
    void Clear();

    // Keeps the tokens of a successful login, in memory and in the credential store; the status is the
    // caller's to set.
    void SaveTokens(const std::string& newToken, const std::string& newRefreshToken, uint64_t expire);

    bool HasLogin() const { return loginStatus == LoginStatus::LOGIN; }
    const std::string& Token() const { return token; }
    const std::string& RefreshToken() const { return refreshToken; }
    uint64_t TokenExpire() const { return tokenExpire; }
    bool Inited() const { return _inited; }

    LoginStatus loginStatus = LoginStatus::LOGOUT;

private:
    static void MoveTokensOutOfSettings();
    void LoadTokens();
    void ForgetToken();
    void ForgetRefreshToken();

    std::string token;
    std::string refreshToken;
    uint64_t tokenExpire = kNoExpiry;
    bool _inited = false;
};

ENGINE_TYPE_NAME(AccountManager, "MirelSDK.Account.AccountManager")

}  // namespace MirelSDK

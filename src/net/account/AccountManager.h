#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "framework/Manager.h"
#include "net/account/LoginStatus.h"
#include "platform/account.pb.h"
#include "platform/engine/TypeName.h"
#include "platform/error_code.pb.h"

namespace MirelSDK {

class StorageCommon;

// The player's login with the game server: the status the request pipeline reads, the access and
// refresh tokens and their expiry, kept in the protected credential store (never in the stored settings,
// never in a log line); the login requests by the device, Facebook and refresh roads with the automatic
// retry and the refresh login of the per-frame step; the Facebook binding. A login reply whose token
// cannot be a header value is refused as unreadable (UNKNOWN_ERROR); a lifetime past the end of the
// clock saturates. Main thread only.
class AccountManager : public Manager<AccountManager> {
public:
    using LoginCallback = std::function<void(bool)>;
    // A Facebook access token, or none.
    using TokenCallback = std::function<void(const std::optional<std::string>& facebookToken)>;

    static constexpr float AUTO_LOGIN_INTERVAL = 30.0f;
    static constexpr const char* kLoggedInWithoutTokenMessage = "IsLoggedInAndEmptyFacebookToken";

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

    // The game's login entry: true at once when logged in; else the device road, or the Facebook road
    // when the account record holds a Facebook id. Answers once.
    void Login(LoginCallback callback);
    void LoginWithDeviceId(const std::string& deviceId, LoginCallback callback);
    void LoginWithFacebook(const std::string& facebookToken, LoginCallback callback);
    void Relogin(const std::string& refreshToken, LoginCallback callback);
    void LoginWithEmailAndPassword(const std::string& email, const std::string& password,
                                   LoginCallback callback);
    // The send step: refused (false) while a login is in flight; on a reply the tokens are kept and the
    // save manager fetches or creates the server profile and answers; on an error LOGOUT and false.
    void Login(CLogin cLogin, LoginCallback callback);
    void OnLoginSuccess(const SLogin& sLogin);
    void UpdateStorageAfterLogin(const SLogin& sLogin);
    // The automatic retry: after a first Login, while LOGOUT, once more than 30 s of frame time have
    // been counted and the pipeline reports network.
    void AutoLogin(float deltaTime);

    // The Facebook half.
    bool HasBindFacebook() const;
    std::string GetFacebookId() const;
    void GetFacebookToken(TokenCallback callback);
    void BindFacebook(LoginCallback callback);
    void BindFacebookWithServer(const std::string& facebookToken, LoginCallback callback);
    void UpdateStorageAfterBindFacebook(const SBindFacebook& sBindFacebook);
    // Unbinds on the server, then logs out of Facebook and wipes the save and the tokens.
    void LogoutWithFacebook(LoginCallback callback);

    const SLogin& LoginResult() const { return loginResult; }
    bool HasBindEmail() const;
    bool HasLogin() const { return loginStatus == LoginStatus::LOGIN; }
    const std::string& Token() const { return token; }
    const std::string& RefreshToken() const { return refreshToken; }
    uint64_t TokenExpire() const { return tokenExpire; }
    bool Inited() const { return _inited; }

    LoginStatus loginStatus = LoginStatus::LOGOUT;
    // The text of the last Facebook or binding failure.
    std::string LastErrorMessage;

protected:
    void OnFrame(float dt) override;

private:
    static void MoveTokensOutOfSettings();
    void LoadTokens();
    void ForgetToken();
    void ForgetRefreshToken();
    void ReadSecret();
    // The save's account record, looked up until the save manager has it; null before.
    StorageCommon* Record() const;
    void OnLoginError(ErrorCode code, const std::string& text, const LoginCallback& callback);
    static void FetchProfile(LoginCallback callback);
    using FacebookTokenStep = void (AccountManager::*)(const std::string& facebookToken,
                                                       LoginCallback callback);
    // Gets a Facebook token and hands it to `step`; an empty or missing token answers false.
    void WithFacebookToken(FacebookTokenStep step, LoginCallback callback);
    void BindOrLoginWithFacebook(const std::string& facebookToken, LoginCallback callback);

    std::string secret;
    mutable std::shared_ptr<StorageCommon> storageCommon;
    bool loginCalled = false;
    float autoLoginTimer = 0.0f;
    // The frame in which the server reported the access token expired; none once the refresh started.
    std::optional<int> tokenExpiredFrame;
    SLogin loginResult;
    std::string token;
    std::string refreshToken;
    uint64_t tokenExpire = kNoExpiry;
    bool _inited = false;
};

ENGINE_TYPE_NAME(AccountManager, "MirelSDK.Account.AccountManager")

}  // namespace MirelSDK

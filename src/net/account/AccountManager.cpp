/*
 * Decides the login status from the stored tokens at start-up and moves it on from there. Every
 * login road builds a request and ends in the one send step, which locks the status, sends, and on
 * a reply keeps the tokens, updates the account record and passes the callback to the profile
 * fetch. The status is the shared state: it refuses a second login while one is in flight, and the
 * per-frame step reads it to start a refresh or a retry. The Facebook roads first get a Facebook
 * token and then join the same send step or bind on the server.
 */
#include "net/account/AccountManager.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "framework/DebugUtil.h"
#include "framework/device/DeviceHelper.h"
#include "framework/device/SystemInfomation.h"
#include "framework/events/EventManager.h"
#include "framework/events/sdkevents/AccountLoginOtherDeviceEvent.h"
#include "framework/events/sdkevents/LoginEvent.h"
#include "net/account/AccountRecordUpdate.h"
#include "net/account/FacebookManager.h"
#include "net/account/LoginRequest.h"
#include "net/api/APIEnvironment.h"
#include "net/api/APIManager.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SecureStore.h"
#include "platform/text/DecimalNumber.h"
#include "protocol/EnumNames.h"

namespace MirelSDK {

namespace {

constexpr size_t kMaxTokenSize = 4096;

// Whether a token can travel as the "x-token" header value: no control character, at most 4 KiB.
bool CanBeHeaderValue(const std::string& token) {
    // The unsigned parameter matters: as a signed char, a byte of 0x80 or above would be negative
    // and count as below 0x20.
    return token.size() <= kMaxTokenSize &&
           std::ranges::none_of(token, [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

constexpr const char* kStoredKeys[] = {AccountManager::kTokenKey, AccountManager::kRefreshTokenKey,
                                       AccountManager::kTokenExpireKey};

// A stored expiry that is not a decimal number gives nullopt.
std::optional<uint64_t> ParseExpiry(const std::string& text) {
    return engine::ParseDecimal<uint64_t>(text);
}

void Answer(const AccountManager::LoginCallback& callback, bool result) {
    if (callback) callback(result);
}

}  // namespace

void AccountManager::Init() {
    // A second run would decide the status anew from the stored tokens and could overwrite
    // LOGIN_LOCKING while a request is out.
    if (!_inited) InitImmediately();
}

void AccountManager::InitImmediately() {
    ReadSecret();
    // Must precede LoadTokens, which reads only the credential store: a token still in the
    // settings would count as missing.
    MoveTokensOutOfSettings();
    LoadTokens();
    // No stored expiry: none known; one that is not a number: no valid token.
    std::optional<uint64_t> expire = kNoExpiry;
    if (const auto stored = engine::SecureStore::Get(kTokenExpireKey)) expire = ParseExpiry(*stored);
    tokenExpire = expire.value_or(kNoExpiry);
    // The expiry is in milliseconds and must lie strictly ahead: 5000 is valid at 4999 and expired
    // at 5000. An unreadable expiry fails here, although tokenExpire then shows kNoExpiry just as
    // for a missing one.
    const bool tokenValid = !token.empty() && expire && APIEnvironment::CurrentTimeMillis() < *expire;
    if (tokenValid) {
        loginStatus = LoginStatus::LOGIN;
    } else {
        // TOKEN_EXPIRED lets OnFrame refresh by itself; LOGOUT waits until the game has called
        // Login once.
        loginStatus = refreshToken.empty() ? LoginStatus::LOGOUT : LoginStatus::TOKEN_EXPIRED;
    }
    DebugUtil::Log("AccountManager init, loginStatus = {0}", static_cast<int>(loginStatus));
    _inited = true;
}

void AccountManager::ReadSecret() {
    try {
        // Only the device request uses the secret, so a failure is logged and start-up goes on
        // with the stored tokens.
        secret = APIEnvironment::Server().secret;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("AccountManager: no server settings, the device login cannot sign: ") +
                           e.what());
    }
}

StorageCommon* AccountManager::Record() const {
    // A null result is asked for again on the next call. Once found, the shared pointer kept here
    // holds the record alive, so the raw pointer stays good as long as this manager.
    if (!storageCommon) storageCommon = StorageManager::Instance()->GetStorage<StorageCommon>();
    return storageCommon.get();
}

void AccountManager::MoveTokensOutOfSettings() {
    for (const char* key : kStoredKeys) {
        if (!engine::Prefs::HasKey(key)) continue;
        const std::string value = engine::Prefs::GetString(key);
        // The protected copy is the newer one; a failed move keeps the old copy for the next start.
        const bool kept = engine::SecureStore::Get(key).has_value() || value.empty() ||
                          engine::SecureStore::Set(key, value);
        // With a value in both places the store's one wins and the settings' one goes; an empty
        // value is dropped without being stored.
        if (kept) engine::Prefs::DeleteKey(key);
    }
}

void AccountManager::LoadTokens() {
    token = engine::SecureStore::Get(kTokenKey).value_or("");
    refreshToken = engine::SecureStore::Get(kRefreshTokenKey).value_or("");
}

void AccountManager::ForgetToken() {
    // The refresh token is left alone here, because OnTokenExpire needs it for the renewal.
    token.clear();
    tokenExpire = kNoExpiry;
    engine::SecureStore::Delete(kTokenKey);
    engine::SecureStore::Delete(kTokenExpireKey);
}

void AccountManager::ForgetRefreshToken() {
    refreshToken.clear();
    engine::SecureStore::Delete(kRefreshTokenKey);
}

void AccountManager::OnTokenExpire() {
    ForgetToken();
    // Several requests may report the same expiry: only the first finds LOGIN and sets the frame.
    // During LOGIN_LOCKING the status must stay, or a second login could start beside the running
    // one.
    if (loginStatus != LoginStatus::LOGIN) return;
    // Without a refresh token no renewal can come: the device login has to run.
    loginStatus = refreshToken.empty() ? LoginStatus::LOGOUT : LoginStatus::TOKEN_EXPIRED;
    tokenExpiredFrame = engine::Time::frameCount();
}

void AccountManager::OnRefreshTokenExpire() {
    // The server revoked the session: its access token is no good either.
    ForgetToken();
    ForgetRefreshToken();
    loginStatus = LoginStatus::LOGOUT;
    // Raised last, so listeners already find LOGOUT and no tokens.
    EventManager::Instance().Trigger<SDKEvents::AccountLoginOtherDeviceEvent>()->Data().Trigger();
}

// Leaves the same state as OnRefreshTokenExpire but raises no event.
void AccountManager::Clear() {
    ForgetToken();
    ForgetRefreshToken();
    loginStatus = LoginStatus::LOGOUT;
}

void AccountManager::SaveTokens(const std::string& newToken, const std::string& newRefreshToken,
                                uint64_t expire) {
    token = newToken;
    refreshToken = newRefreshToken;
    tokenExpire = expire;
    engine::SecureStore::Set(kTokenKey, token);
    engine::SecureStore::Set(kRefreshTokenKey, refreshToken);
    // Written as decimal digits, the form ParseExpiry reads at the next start.
    engine::SecureStore::Set(kTokenExpireKey, std::to_string(expire));
}

// Login requests.

void AccountManager::Login(LoginCallback callback) {
    // Set before the status is looked at, so even a call answered at once arms AutoLogin for a
    // later LOGOUT.
    loginCalled = true;
    if (loginStatus == LoginStatus::LOGIN) {
        // A save started from its defaults takes the server's copy before the game reads it, also when
        // the stored login is still live.
        if (StorageManager::Instance()->FromDefaults()) return FetchProfile(std::move(callback));
        return Answer(callback, true);
    }
    // The local record picks the road without asking the server; a missing record counts as not
    // bound.
    if (!HasBindFacebook()) return LoginWithDeviceId(DeviceHelper::GetDeviceId(), std::move(callback));
    WithFacebookToken(&AccountManager::LoginWithFacebook, std::move(callback));
}

void AccountManager::LoginWithDeviceId(const std::string& deviceId, LoginCallback callback) {
    Login(LoginRequest::Device(deviceId, secret), std::move(callback));
}

void AccountManager::LoginWithFacebook(const std::string& facebookToken, LoginCallback callback) {
    Login(LoginRequest::Facebook(facebookToken), std::move(callback));
}

void AccountManager::Relogin(const std::string& refreshToken, LoginCallback callback) {
    // The parameter hides the member of the same name: the request carries what the caller passed.
    Login(LoginRequest::Refresh(refreshToken), std::move(callback));
}

void AccountManager::LoginWithEmailAndPassword(const std::string& email, const std::string& password,
                                               LoginCallback callback) {
    Login(LoginRequest::Email(email, password), std::move(callback));
}

void AccountManager::Login(CLogin cLogin, LoginCallback callback) {
    // Tested before anything changes, so a refused call leaves the running login and its lock as
    // they are.
    if (loginStatus == LoginStatus::LOGIN_LOCKING) {
        DebugUtil::Log("LOGIN_LOCKING");
        return Answer(callback, false);
    }
    // Locked before the send, so later calls and frames see a login on its way. The reply handlers
    // end the lock with LOGIN or LOGOUT.
    loginStatus = LoginStatus::LOGIN_LOCKING;
    LoginRequest::AddCommonFields(cLogin, Record(), DeviceHelper::GetDeviceId());
    const engine::Ref<AccountManager> self = SelfRef<AccountManager>();
    APIManager::Instance()->Send<CLogin, SLogin>(
        cLogin,
        [self, callback](const std::shared_ptr<SLogin>& sLogin) {
            if (!self) return;
            // Checked before OnLoginSuccess, so a refused token reaches neither memory nor the
            // store; the earlier tokens stay and the status becomes LOGOUT.
            if (!CanBeHeaderValue(sLogin->token())) {
                self->OnLoginError(ErrorCode::UNKNOWN_ERROR,
                                   "login reply not readable: its token cannot be a header value", callback);
                return;
            }
            self->OnLoginSuccess(*sLogin);
            // The callback travels on to the profile fetch: HasLogin is already true while the
            // caller still waits for its answer.
            FetchProfile(callback);
        },
        [self, callback](ErrorCode code, const std::string& text, const std::shared_ptr<SLogin>&) {
            if (self) self->OnLoginError(code, text, callback);
        });
}

// Keeps the tokens, so a refresh token can be tried again at the next start. The status leaves
// LOGIN_LOCKING before the callback runs, so the callback may call Login again without being
// refused.
void AccountManager::OnLoginError(ErrorCode code, const std::string& text, const LoginCallback& callback) {
    // Requests waiting for this login see LOGOUT and end with "not login" (the pipeline's rule).
    loginStatus = LoginStatus::LOGOUT;
    DebugUtil::LogError("login errno = {0} errmsg = {1}", EnumNames::Of(code), text);
    Answer(callback, false);
}

void AccountManager::FetchProfile(LoginCallback callback) {
    StorageManager::Instance()->GetOrCreateProfile(std::move(callback));
}

void AccountManager::OnLoginSuccess(const SLogin& sLogin) {
    // The reply's expire is a lifetime: at clock 1000 a lifetime of 500 gives 1500. A lifetime of
    // the 64-bit maximum is cut to the maximum minus 1000, and the sum lands exactly on kNoExpiry.
    const uint64_t now = APIEnvironment::CurrentTimeMillis();
    // A lifetime past the end of the clock saturates instead of wrapping to "already expired".
    const uint64_t expire = now + std::min(sLogin.expire(), std::numeric_limits<uint64_t>::max() - now);
    // Tokens first, then the status, then the event and the heartbeat: both of these run with
    // HasLogin true and the new token in place.
    SaveTokens(sLogin.token(), sLogin.refresh_token(), expire);
    loginStatus = LoginStatus::LOGIN;
    loginResult = sLogin;
    UpdateStorageAfterLogin(sLogin);
    EventManager::Instance().Trigger<SDKEvents::LoginEvent>()->Trigger();
    APIManager::Instance()->HeartBeat();
}

void AccountManager::UpdateStorageAfterLogin(const SLogin& sLogin) {
    StorageCommon* record = Record();
    if (!record) {
        engine::Log::Warning("AccountManager: no account record to update after login");
        return;
    }
    // False means the A/B tests were unchanged; the version is then not raised here, even if other
    // fields were written.
    if (!AccountRecordUpdate::AfterLogin(*record, sLogin, SystemInfomation::ADID)) return;
    const engine::Ref<StorageManager> storage = StorageManager::Instance();
    storage->LocalVersion(storage->LocalVersion() + 1);
}

void AccountManager::OnFrame(float dt) {
    AutoLogin(dt);
    // The caller of the request that met the expiry hears of it in the next frame; the refresh follows.
    const bool reported = !tokenExpiredFrame || engine::Time::frameCount() > *tokenExpiredFrame + 1;
    // An expiry noted in frame 100 holds the refresh back in frames 100 and 101 and lets it go in
    // 102. At start-up no frame is noted, so nothing delays it.
    if (loginStatus == LoginStatus::TOKEN_EXPIRED && !refreshToken.empty() && reported) {
        tokenExpiredFrame.reset();
        // The send step locks the status, so the next frame does not send again. A failed refresh
        // ends in LOGOUT, where AutoLogin takes over once the game has called Login.
        Relogin(refreshToken, nullptr);
    }
}

void AccountManager::AutoLogin(float deltaTime) {
    if (!loginCalled || loginStatus != LoginStatus::LOGOUT) return;
    autoLoginTimer += deltaTime;
    // Missing network does not reset the timer: after more than 30 s offline the retry goes out in
    // the first frame with network.
    if (autoLoginTimer <= AUTO_LOGIN_INTERVAL || !APIManager::Instance()->HasNetwork()) return;
    // Reset before the attempt, so a failed one waits a full interval again.
    autoLoginTimer = 0.0f;
    Login(nullptr);
}

bool AccountManager::HasBindEmail() const {
    const StorageCommon* record = Record();
    return record && !IsNullOrEmpty(record->Email());
}

// Facebook half.

bool AccountManager::HasBindFacebook() const {
    const StorageCommon* record = Record();
    return record && !IsNullOrEmpty(record->FacebookId());
}

std::string AccountManager::GetFacebookId() const {
    const StorageCommon* record = Record();
    return record ? record->FacebookId().value_or("") : std::string();
}

void AccountManager::GetFacebookToken(TokenCallback callback) {
    const engine::Ref<FacebookManager> facebook = FacebookManager::Instance();
    // An existing Facebook session answers inside this call, so the callback may run before
    // GetFacebookToken returns.
    if (facebook->IsLoggedIn()) {
        const std::optional<Mirelkit::UserInfo> userInfo = facebook->GetUserInfo();
        if (!userInfo) LastErrorMessage = kLoggedInWithoutTokenMessage;
        if (callback) callback(userInfo ? std::optional(userInfo->userToken) : std::nullopt);
        return;
    }
    facebook->Login([self = SelfRef<AccountManager>(), callback](const std::string&, const auto& userInfo,
                                                                 const auto& error) {
        // No error object counts as success, like err 0. A success without user info still answers
        // nullopt, and the callback is answered even when the manager is gone.
        const bool failed = error && error->err != 0;
        if (failed && self) self->LastErrorMessage = error->errmsg;
        if (!callback) return;
        callback(!failed && userInfo ? std::optional(userInfo->userToken) : std::nullopt);
    });
}

void AccountManager::BindFacebook(LoginCallback callback) {
    // The local record is enough here: a bound player gets true without a request.
    if (HasBindFacebook()) return Answer(callback, true);
    WithFacebookToken(&AccountManager::BindOrLoginWithFacebook, std::move(callback));
}

void AccountManager::BindOrLoginWithFacebook(const std::string& facebookToken, LoginCallback callback) {
    // Logged out, the login with the token makes the Facebook account's own player the current one.
    if (HasLogin()) return BindFacebookWithServer(facebookToken, std::move(callback));
    LoginWithFacebook(facebookToken, std::move(callback));
}

void AccountManager::WithFacebookToken(FacebookTokenStep step, LoginCallback callback) {
    GetFacebookToken([self = SelfRef<AccountManager>(), step,
                      callback = std::move(callback)](const std::optional<std::string>& facebookToken) {
        if (!self || !facebookToken || facebookToken->empty()) return Answer(callback, false);
        // Whether to bind or log in is decided inside the step, after the token has come, so the
        // status of that moment counts and not that of the call.
        std::invoke(step, *self, *facebookToken, callback);
    });
}

void AccountManager::BindFacebookWithServer(const std::string& facebookToken, LoginCallback callback) {
    CBindFacebook request;
    request.set_facebook_token(facebookToken);
    const engine::Ref<AccountManager> self = SelfRef<AccountManager>();
    APIManager::Instance()->Send<CBindFacebook, SBindFacebook>(
        request,
        [self, callback](const std::shared_ptr<SBindFacebook>& reply) {
            if (!self) return;
            self->UpdateStorageAfterBindFacebook(*reply);
            FetchProfile(callback);
        },
        [self, callback, facebookToken](ErrorCode code, const std::string& text,
                                        const std::shared_ptr<SBindFacebook>&) {
            if (!self) return;
            if (code == ErrorCode::FACEBOOK_ALREADY_BINDED_ERROR) {
                // The Facebook account has a player of its own: that player becomes the current one.
                self->Clear();
                // The same Facebook token serves again, which is why this handler captures it; the
                // new login answers the callback.
                return self->LoginWithFacebook(facebookToken, callback);
            }
            self->LastErrorMessage = text;
            Answer(callback, false);
        });
}

void AccountManager::UpdateStorageAfterBindFacebook(const SBindFacebook& sBindFacebook) {
    // Without a record nothing is written, and the bind still goes on to the profile fetch.
    if (StorageCommon* record = Record()) AccountRecordUpdate::AfterBindFacebook(*record, sBindFacebook);
}

void AccountManager::LogoutWithFacebook(LoginCallback callback) {
    const engine::Ref<AccountManager> self = SelfRef<AccountManager>();
    APIManager::Instance()->Send<CUnbindFacebook, SUnbindFacebook>(
        CUnbindFacebook(),
        [self, callback](const std::shared_ptr<SUnbindFacebook>&) {
            // Local data goes only after the server's reply: if the unbind fails, the save, the
            // tokens and the Facebook session stay and the caller gets false.
            FacebookManager::Instance()->LogOut(
                [self, callback](const std::string&, const auto&, const auto& error) {
                    // The server has unbound: the local binding goes whatever the Facebook logout answers.
                    if (error && error->err != 0)
                        DebugUtil::LogWarning("facebook logout failed after unbind: {0}", error->errmsg);
                    StorageManager::Instance()->ClearAll();
                    if (self) self->Clear();
                    Answer(callback, true);
                });
        },
        [callback](ErrorCode code, const std::string& text, const std::shared_ptr<SUnbindFacebook>&) {
            DebugUtil::LogError("unbind facebook errno = {0} errmsg = {1}", EnumNames::Of(code), text);
            Answer(callback, false);
        });
}

}  // namespace MirelSDK

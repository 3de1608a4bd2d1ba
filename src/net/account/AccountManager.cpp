#include "net/account/AccountManager.h"

#include <charconv>
#include <optional>

#include "framework/DebugUtil.h"
#include "framework/events/EventManager.h"
#include "framework/events/sdkevents/AccountLoginOtherDeviceEvent.h"
#include "net/api/APIEnvironment.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SecureStore.h"

namespace MirelSDK {

namespace {

constexpr const char* kStoredKeys[] = {AccountManager::kTokenKey, AccountManager::kRefreshTokenKey,
                                       AccountManager::kTokenExpireKey};

// A stored expiry that is not a decimal number gives nullopt.
std::optional<uint64_t> ParseExpiry(const std::string& text) {
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

void AccountManager::Init() {
    if (!_inited) InitImmediately();
}

void AccountManager::InitImmediately() {
    MoveTokensOutOfSettings();
    LoadTokens();
    // No stored expiry: none known; one that is not a number: no valid token.
    std::optional<uint64_t> expire = kNoExpiry;
    if (const auto stored = engine::SecureStore::Get(kTokenExpireKey)) expire = ParseExpiry(*stored);
    tokenExpire = expire.value_or(kNoExpiry);
    const bool tokenValid = !token.empty() && expire && APIEnvironment::CurrentTimeMillis() < *expire;
    if (tokenValid) {
        loginStatus = LoginStatus::LOGIN;
    } else {
        loginStatus = refreshToken.empty() ? LoginStatus::LOGOUT : LoginStatus::TOKEN_EXPIRED;
    }
    DebugUtil::Log("AccountManager init, loginStatus = {0}", static_cast<int>(loginStatus));
    _inited = true;
}

void AccountManager::MoveTokensOutOfSettings() {
    for (const char* key : kStoredKeys) {
        if (!engine::Prefs::HasKey(key)) continue;
        const std::string value = engine::Prefs::GetString(key);
        // The protected copy is the newer one; a failed move keeps the old copy for the next start.
        const bool kept = engine::SecureStore::Get(key).has_value() || value.empty() ||
                          engine::SecureStore::Set(key, value);
        if (kept) engine::Prefs::DeleteKey(key);
    }
}

void AccountManager::LoadTokens() {
    token = engine::SecureStore::Get(kTokenKey).value_or("");
    refreshToken = engine::SecureStore::Get(kRefreshTokenKey).value_or("");
}

void AccountManager::ForgetToken() {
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
    if (loginStatus != LoginStatus::LOGIN) return;
    // Without a refresh token no renewal can come: the device login has to run.
    loginStatus = refreshToken.empty() ? LoginStatus::LOGOUT : LoginStatus::TOKEN_EXPIRED;
}

void AccountManager::OnRefreshTokenExpire() {
    // The server revoked the session: its access token is no good either.
    ForgetToken();
    ForgetRefreshToken();
    loginStatus = LoginStatus::LOGOUT;
    EventManager::Instance().Trigger<SDKEvents::AccountLoginOtherDeviceEvent>()->Data().Trigger();
}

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
    engine::SecureStore::Set(kTokenExpireKey, std::to_string(expire));
}

}  // namespace MirelSDK

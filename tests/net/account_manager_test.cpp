/*
 * Drives AccountManager through start-up, token expiry, refresh token expiry and clearing, with
 * the clock held at a fixed time so that the start-up decision depends on the stored strings.
 * Tests write credentials into SecureStore, start a manager that reads them, then compare its
 * status and getters with what is left in the store. Most tests build a manager of their own and
 * one uses the shared instance, but both kinds go through the same static keys, so within a test
 * whatever one manager leaves behind is what the next one starts from.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "framework/events/EventManager.h"
#include "framework/events/sdkevents/AccountLoginOtherDeviceEvent.h"
#include "net/account/AccountManager.h"
#include "net/api/APIEnvironment.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SecureStore.h"
#include "support/EngineFixture.h"

using engine::Prefs;
using engine::SecureStore;
using MirelSDK::AccountManager;
using MirelSDK::LoginStatus;

namespace {

constexpr uint64_t kNow = 1'000'000;

// An unset field means the key is not written at all, which differs from an empty string: the
// start-up cases need both.
struct Stored {
    std::optional<std::string> token;
    std::optional<std::string> refreshToken;
    std::optional<std::string> expire;
};

class AccountManagerTest : public EngineFixture {
protected:
    // Freezing the clock lets expiries lie exactly at, or one millisecond after, the current time.
    AccountManagerTest() {
        MirelSDK::APIEnvironment::CurrentTimeMillis = [] { return kNow; };
    }
    // The clock hook is static and outlives the fixture, so it has to be put back for the tests
    // that follow.
    ~AccountManagerTest() override { MirelSDK::APIEnvironment::Reset(); }

    // Writes the fields that are set and deletes nothing; a caller that needs a key to be absent
    // must delete it first.
    static void Store(const Stored& stored) {
        if (stored.token) SecureStore::Set(AccountManager::kTokenKey, *stored.token);
        if (stored.refreshToken) SecureStore::Set(AccountManager::kRefreshTokenKey, *stored.refreshToken);
        if (stored.expire) SecureStore::Set(AccountManager::kTokenExpireKey, *stored.expire);
    }

    static engine::Ref<AccountManager> Account() { return AccountManager::Instance(); }

    // A started account manager holding both tokens, put in `status`.
    static std::unique_ptr<AccountManager> AccountIn(LoginStatus status,
                                                     const std::string& refreshToken = "refresh") {
        // An expiry of 123 lies far before kNow, so start-up alone would never choose LOGIN here;
        // that is why the wanted status is assigned after InitImmediately and not before it.
        Store({"access", refreshToken, "123"});
        auto account = std::make_unique<AccountManager>();
        account->InitImmediately();
        account->loginStatus = status;
        return account;
    }
};

}  // namespace

TEST_F(AccountManagerTest, StartUpDecision) {
    struct Case {
        const char* name;
        Stored stored;
        LoginStatus expected;
    };
    // Worked at kNow = 1000000: expiry 1000000 has passed and, with no refresh token, gives
    // LOGOUT, while 1000001 gives LOGIN. An expiry that cannot be parsed counts as passed, unlike
    // a missing one, and a usable refresh token turns LOGOUT into TOKEN_EXPIRED.
    const Case cases[] = {
        {"expiry equal to now is expired", {"t", std::nullopt, std::to_string(kNow)}, LoginStatus::LOGOUT},
        {"expiry 1 ms later is valid", {"t", std::nullopt, std::to_string(kNow + 1)}, LoginStatus::LOGIN},
        {"no expiry is valid", {"t", std::nullopt, std::nullopt}, LoginStatus::LOGIN},
        {"expiry not a number", {"t", "r", "soon"}, LoginStatus::TOKEN_EXPIRED},
        {"expired with refresh token", {"t", "r", "5"}, LoginStatus::TOKEN_EXPIRED},
        {"empty refresh token counts as none", {std::nullopt, "", std::nullopt}, LoginStatus::LOGOUT},
        {"empty token", {"", "r", std::nullopt}, LoginStatus::TOKEN_EXPIRED},
        {"nothing stored", {}, LoginStatus::LOGOUT},
    };
    for (const Case& c : cases) {
        // Store does not delete, so keys of the previous case must go first. Otherwise the last
        // row would still find refresh token "r" and come out as TOKEN_EXPIRED instead of LOGOUT.
        for (const char* key :
             {AccountManager::kTokenKey, AccountManager::kRefreshTokenKey, AccountManager::kTokenExpireKey})
            SecureStore::Delete(key);
        Store(c.stored);
        AccountManager account;
        account.InitImmediately();
        EXPECT_EQ(account.loginStatus, c.expected) << c.name;
        EXPECT_TRUE(account.Inited()) << c.name;
    }
}

TEST_F(AccountManagerTest, OldCopiesInStoredSettingsMoveOnceIntoTheCredentialStore) {
    Prefs::SetString(AccountManager::kTokenKey, "old-access");
    Prefs::SetString(AccountManager::kRefreshTokenKey, "old-refresh");
    Prefs::SetString(AccountManager::kTokenExpireKey, std::to_string(kNow + 10));
    // The refresh token now exists in both places with different values, which shows that the
    // credential store wins over the old copy.
    SecureStore::Set(AccountManager::kRefreshTokenKey, "newer-refresh");

    // The old settings have to be in place before the instance is first asked for, as its status
    // is checked with no separate start call.
    auto account = Account();
    EXPECT_EQ(account->loginStatus, LoginStatus::LOGIN);
    EXPECT_EQ(account->Token(), "old-access");
    EXPECT_EQ(account->RefreshToken(), "newer-refresh");
    // The old refresh token is removed too, although its value was not taken over.
    for (const char* key :
         {AccountManager::kTokenKey, AccountManager::kRefreshTokenKey, AccountManager::kTokenExpireKey})
        EXPECT_FALSE(Prefs::HasKey(key)) << key;
    EXPECT_EQ(SecureStore::Get(AccountManager::kTokenKey), "old-access");
    EXPECT_EQ(SecureStore::Get(AccountManager::kTokenExpireKey), std::to_string(kNow + 10));
}

TEST_F(AccountManagerTest, TokenExpiryDropsTheAccessTokenAndKeepsTheRefreshToken) {
    struct Case {
        LoginStatus before;
        std::string refreshToken;
        LoginStatus after;
    };
    // Just the LOGIN rows change status. A login in progress keeps its lock, and LOGOUT stays even
    // though a refresh token is there.
    const Case cases[] = {
        {LoginStatus::LOGIN, "refresh", LoginStatus::TOKEN_EXPIRED},
        {LoginStatus::LOGIN, "", LoginStatus::LOGOUT},  // no renewal possible: the device login must run
        {LoginStatus::LOGIN_LOCKING, "refresh", LoginStatus::LOGIN_LOCKING},
        {LoginStatus::LOGOUT, "refresh", LoginStatus::LOGOUT},
    };
    for (const Case& c : cases) {
        auto account = AccountIn(c.before, c.refreshToken);
        account->OnTokenExpire();
        EXPECT_EQ(account->loginStatus, c.after);
        EXPECT_EQ(account->Token(), "");
        EXPECT_EQ(account->TokenExpire(), AccountManager::kNoExpiry);
        EXPECT_EQ(account->RefreshToken(), c.refreshToken);
        EXPECT_FALSE(SecureStore::Get(AccountManager::kTokenKey));
        EXPECT_FALSE(SecureStore::Get(AccountManager::kTokenExpireKey));
    }
}

TEST_F(AccountManagerTest, RefreshTokenExpiryLogsOutDropsBothTokensAndTellsOnce) {
    // Counts events over the whole loop: three starting states with one expiry each must give 3,
    // so a state that told twice or not at all shows up.
    int told = 0;
    auto handler =
        MirelSDK::EventManager::Instance().Subscribe<MirelSDK::SDKEvents::AccountLoginOtherDeviceEvent>(
            [&told](const auto&) { ++told; });
    for (LoginStatus status : {LoginStatus::LOGIN, LoginStatus::LOGIN_LOCKING, LoginStatus::TOKEN_EXPIRED}) {
        auto account = AccountIn(status);
        account->OnRefreshTokenExpire();
        EXPECT_EQ(account->loginStatus, LoginStatus::LOGOUT);
        EXPECT_EQ(account->Token(), "");
        EXPECT_EQ(account->RefreshToken(), "");
        EXPECT_FALSE(SecureStore::Get(AccountManager::kTokenKey));
        EXPECT_FALSE(SecureStore::Get(AccountManager::kRefreshTokenKey));
    }
    EXPECT_EQ(told, 3);
    // The handler holds a reference to the local counter, so it must be removed before the test
    // returns. The checks above are EXPECTs, which do not leave the function, so this line is
    // reached.
    MirelSDK::EventManager::Instance().Unsubscribe(handler);
}

TEST_F(AccountManagerTest, ClearForgetsEverything) {
    auto account = AccountIn(LoginStatus::LOGIN);
    // Replaces the stored values once more, so that Clear has to forget tokens saved after
    // start-up as well as those loaded by it.
    account->SaveTokens("a", "b", 42);
    account->Clear();
    EXPECT_EQ(account->loginStatus, LoginStatus::LOGOUT);
    EXPECT_FALSE(account->HasLogin());
    EXPECT_EQ(account->Token(), "");
    EXPECT_EQ(account->RefreshToken(), "");
    for (const char* key :
         {AccountManager::kTokenKey, AccountManager::kRefreshTokenKey, AccountManager::kTokenExpireKey})
        EXPECT_FALSE(SecureStore::Get(key)) << key;
}

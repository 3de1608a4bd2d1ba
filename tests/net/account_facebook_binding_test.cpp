/*
 * Follows an account through binding to Facebook, logging in with the bound account and unbinding,
 * and checks the stored facts, the tokens and the requests the server saw. Bind and Unbind wrap
 * the callback calls into one optional answer. A login can take two roads, told apart by the last
 * login request: the Facebook road carries a Facebook token and an empty checksum, the device road
 * a checksum. Many tests compare counts before and after a step, because the login that prepares
 * the test sends requests of its own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "account_login_fixture.h"
#include "net/account/Constants.h"
#include "net/account/SDK.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SecureStore.h"

using MirelSDK::AccountManager;
using MirelSDK::LoginStatus;

namespace {

// A login plug-in that reports a Facebook login but holds no user data.
class LoggedInWithoutUser : public Mirelkit::IUserLogin {
public:
    void DisposePlugin(const std::string&) override {}
    std::optional<Mirelkit::UserInfo> GetUserInfo() override { return std::nullopt; }
    // The status says unknown while CheckLoggedIn says true, so the account layer meets a login it
    // can get no user or token from.
    int GetUserLoginStatus() override { return Mirelkit::Constants::kLoginStatusUnknown; }
    void Login(const std::vector<int>&) override {}
    bool CheckLoggedIn() override { return true; }
    void RefreshUserInfo() override {}
    void ChangePermission(const std::vector<int>&) override {}
    void Logout() override {}
    void LogAdEvent(Mirelkit::AD_Type, Mirelkit::AD_Event_Type) override {}
};

class FacebookBindingTest : public AccountLoginTest {
protected:
    // An empty optional equals neither true nor false, so comparing the result with either one
    // also fails when no answer came.
    std::optional<bool> Bind() {
        return Answer([](LoginCallback cb) { Account()->BindFacebook(std::move(cb)); });
    }
    std::optional<bool> Unbind() {
        return Answer([](LoginCallback cb) { Account()->LogoutWithFacebook(std::move(cb)); });
    }
    // The player of the Facebook account on the server, made by a Facebook-road login of its own.
    uint64_t FacebookAccountsPlayer() {
        // The request is sent directly and not through the account manager's login, so the server
        // gets a player for the token that is not the device's player.
        CLogin login;
        login.set_facebook_token(facebook->GetAccount().token);
        const auto outcome = Send<CLogin, SLogin>(login);
        Await(*outcome);
        // The cast is to a reference, so a reply of another type throws instead of passing as
        // player id 0.
        return dynamic_cast<const SLogin&>(*outcome->reply).player_id();
    }
    const engine::FacebookLocalClient::Account& FacebookAccount() const { return facebook->GetAccount(); }
};

}  // namespace

TEST_F(FacebookBindingTest, BindingWhileLoggedInSendsTheTokenAndFillsOnlyEmptyFacts) {
    ASSERT_EQ(LogIn(), true);
    // The name is stored before the bind while id and e-mail stay empty, so one call shows both
    // cases: the name is kept, the other two are filled in.
    common->FacebookName("Stored Name");
    // Taken after the login, so the one extra fetch counted below belongs to the bind.
    const size_t profileFetches = CountOf("CGetProfile");

    ASSERT_EQ(Bind(), true);
    const auto binds = Server().RequestsOf("CBindFacebook");
    ASSERT_EQ(binds.size(), 1u);
    EXPECT_EQ(dynamic_cast<const CBindFacebook&>(*binds.front().message).facebook_token(),
              FacebookAccount().token);
    EXPECT_EQ(common->FacebookId(), FacebookAccount().id);
    EXPECT_EQ(common->FacebookName(), "Stored Name") << "a bind reply never overwrites a stored value";
    EXPECT_EQ(common->FacebookEmail(), FacebookAccount().email);
    EXPECT_EQ(CountOf("CGetProfile"), profileFetches + 1);
    EXPECT_TRUE(Account()->HasBindFacebook());

    // Bound: true without asking Facebook or the server.
    facebook->ClearCalls();
    const size_t sent = Server().Requests().size();
    ASSERT_EQ(Bind(), true);
    EXPECT_TRUE(facebook->Calls().empty());
    EXPECT_EQ(Server().Requests().size(), sent);
}

TEST_F(FacebookBindingTest, AFacebookAccountOwnedByAnotherPlayerMakesThatPlayerTheCurrentOne) {
    // The owner is created before the device login, so the Facebook account is already taken when
    // the bind is tried.
    const uint64_t owner = FacebookAccountsPlayer();
    ASSERT_EQ(LogIn(), true);
    const uint64_t devicePlayer = common->PlayerId();
    const std::string deviceToken = Account()->Token();
    // A precondition: with equal ids the switch of players below would prove nothing.
    ASSERT_NE(devicePlayer, owner);

    ASSERT_EQ(Bind(), true) << "the answer of the Facebook login";
    EXPECT_EQ(common->PlayerId(), owner);
    EXPECT_EQ(common->FacebookId(), FacebookAccount().id);
    EXPECT_TRUE(Account()->HasLogin());
    EXPECT_NE(Account()->Token(), deviceToken) << "the previous player's tokens are gone";
    // The last login request shows how the switch happened: a login by the Facebook road, with the
    // token and no checksum.
    const CLogin last = LoginsSent().back();
    EXPECT_EQ(last.facebook_token(), FacebookAccount().token);
    EXPECT_EQ(last.checksum(), "");
    EXPECT_TRUE(Server().Profiles().Find(static_cast<int64_t>(owner)));
}

TEST_F(FacebookBindingTest, BindingWhileLoggedOutLogsInWithTheFacebookToken) {
    ASSERT_EQ(Bind(), true);
    // Without a session there is no player to bind to, so the call becomes a login and no bind
    // request is sent.
    EXPECT_EQ(CountOf("CBindFacebook"), 0u);
    ASSERT_EQ(LoginsSent().size(), 1u);
    EXPECT_EQ(LoginsSent().front().facebook_token(), FacebookAccount().token);
    EXPECT_EQ(common->FacebookId(), FacebookAccount().id) << "taken from the login reply";
    EXPECT_EQ(common->FacebookName(), FacebookAccount().name);
    EXPECT_TRUE(Account()->HasLogin());
}

TEST_F(FacebookBindingTest, ABoundPlayerLogsInByTheFacebookRoad) {
    ASSERT_EQ(LogIn(), true);
    ASSERT_EQ(Bind(), true);
    // Ends the session but leaves the stored binding, which is what makes the next login choose
    // the Facebook road.
    Account()->Clear();
    ASSERT_EQ(LogIn(), true);
    const CLogin last = LoginsSent().back();
    EXPECT_EQ(last.facebook_token(), FacebookAccount().token);
    EXPECT_EQ(last.checksum(), "");
    EXPECT_EQ(last.device_id(), *common->DeviceId());
}

TEST_F(FacebookBindingTest, ARefusedFacebookLoginAnswersFalseWithThePluginText) {
    facebook->SetLoginAnswer(engine::FacebookLocalClient::LoginAnswer::Cancel);
    ASSERT_EQ(LogIn(), true);
    ASSERT_EQ(Bind(), false);
    EXPECT_EQ(Account()->LastErrorMessage, "user canceled");
    // The refusal comes from the Facebook login, before the server is asked for anything.
    EXPECT_EQ(CountOf("CBindFacebook"), 0u);
    EXPECT_FALSE(Account()->HasBindFacebook());

    // A bound record whose Facebook login fails: the Facebook road answers false without a request.
    common->FacebookId("bound-elsewhere");
    Account()->Clear();
    const size_t logins = CountOf("CLogin");
    ASSERT_EQ(LogIn(), false);
    // There is no fallback to the device road: a bound player whose Facebook login fails sends no
    // login request at all.
    EXPECT_EQ(CountOf("CLogin"), logins);
}

TEST_F(FacebookBindingTest, ALoginWithoutUserDataGivesNoToken) {
    // Replaces the plug-in the fixture set up, so both GetFacebookToken and the later Bind meet
    // the login without a user.
    Mirelkit::SDK::GetInstance().loginService = std::make_shared<LoggedInWithoutUser>();
    std::vector<std::optional<std::string>> tokens;
    Account()->GetFacebookToken([&](const std::optional<std::string>& token) { tokens.push_back(token); });
    // No frame is stepped before this check, so the callback must have run inside the call.
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_FALSE(tokens.front());
    EXPECT_EQ(Account()->LastErrorMessage, "IsLoggedInAndEmptyFacebookToken");
    // The device login does not depend on Facebook, so it works even with this plug-in; just the
    // bind afterwards fails.
    ASSERT_EQ(LogIn(), true);
    EXPECT_EQ(Bind(), false);
    EXPECT_EQ(CountOf("CBindFacebook"), 0u);
}

TEST_F(FacebookBindingTest, ADoubleTapAnswersTheFirstCallerFalseAndBindsOnce) {
    ASSERT_EQ(LogIn(), true);
    std::vector<bool> first;
    std::vector<bool> second;
    Account()->BindFacebook([&](bool result) { first.push_back(result); });
    Account()->BindFacebook([&](bool result) { second.push_back(result); });
    // Checked before any frame runs: the second call itself answers the first caller with false.
    EXPECT_EQ(first, (std::vector<bool>{false})) << "the replaced caller hears at once";
    ASSERT_TRUE(RunUntil([&] { return !second.empty(); }));
    Frames(3);
    // The first caller must not hear again when the shared login completes.
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second, (std::vector<bool>{true}));
    EXPECT_EQ(CountOf("CBindFacebook"), 1u);
}

TEST_F(FacebookBindingTest, ABindErrorOtherThan19ChangesNothing) {
    ASSERT_EQ(LogIn(), true);
    localserver::ReplyScript script;
    script.errnoCode = ErrorCode::FACEBOOK_AUTH_EXPIRE_ERROR;
    script.errmsg = "facebook auth expired";
    Server().Script("CBindFacebook", script);
    // Read after the login, so the comparison below shows that the failed bind left the session's
    // token alone.
    const std::string token = Account()->Token();
    ASSERT_EQ(Bind(), false);
    EXPECT_EQ(Account()->LastErrorMessage, "facebook auth expired");
    EXPECT_FALSE(Account()->HasBindFacebook());
    EXPECT_EQ(Account()->Token(), token);
    EXPECT_TRUE(Account()->HasLogin());
}

TEST_F(FacebookBindingTest, UnbindingWipesTheSaveAndTokensButKeepsThePaymentJournals) {
    // The first round lets the Facebook logout succeed and the second makes it fail; both must end
    // in the same wiped state. The second round logs in and binds anew because the first left
    // nothing behind.
    for (const std::string logOutError : {"", "facebook logout failed"}) {
        ASSERT_EQ(LogIn(), true);
        ASSERT_EQ(Bind(), true);
        // Two payment records and one ordinary setting are planted. The wipe must spare the first
        // two, which track payments still to be settled, and remove the third.
        engine::Prefs::SetString(MirelSDK::StorageManager::kUnfulfilledPaymentsKey, "[\"order-1\"]");
        engine::Prefs::SetString(MirelSDK::StorageManager::kUnUpdateTransactionKey, "order-2");
        engine::Prefs::SetString("SomeOtherSetting", "x");
        facebook->SetLogOutError(logOutError);

        ASSERT_EQ(Unbind(), true) << "the server unbound, whatever the Facebook logout answers: "
                                  << logOutError;
        // The server's list of requests is not cleared between rounds, so the count is 1 after the
        // first and 2 after the second.
        EXPECT_EQ(CountOf("CUnbindFacebook"), logOutError.empty() ? 1u : 2u);
        EXPECT_FALSE(Account()->HasBindFacebook());
        EXPECT_EQ(common->PlayerId(), 0u);
        EXPECT_EQ(Account()->loginStatus, LoginStatus::LOGOUT);
        EXPECT_EQ(Account()->Token(), "");
        EXPECT_FALSE(engine::SecureStore::Get(AccountManager::kRefreshTokenKey));
        EXPECT_EQ(engine::Prefs::GetString(MirelSDK::StorageManager::kUnfulfilledPaymentsKey),
                  "[\"order-1\"]");
        EXPECT_EQ(engine::Prefs::GetString(MirelSDK::StorageManager::kUnUpdateTransactionKey), "order-2");
        EXPECT_FALSE(engine::Prefs::HasKey("SomeOtherSetting"));
    }
    EXPECT_EQ(LogIn(), true) << "the next login takes the device road again";
    // A checksum that is not empty marks the device road, so the binding no longer steers the
    // login.
    EXPECT_FALSE(LoginsSent().back().checksum().empty());
}

TEST_F(FacebookBindingTest, UnbindingWithTheServerUnreachableChangesNothing) {
    ASSERT_EQ(LogIn(), true);
    ASSERT_EQ(Bind(), true);
    const std::string token = Account()->Token();
    // Set after the bind, so that only the unbind request is lost.
    DropConnections("CUnbindFacebook");
    ASSERT_EQ(Unbind(), false);
    EXPECT_TRUE(Account()->HasBindFacebook());
    EXPECT_EQ(Account()->Token(), token);
    EXPECT_TRUE(Account()->HasLogin());
    // The Facebook session is still there, so the Facebook logout does not go ahead when the
    // server has not answered.
    EXPECT_TRUE(facebook->IsLoggedIn());
}

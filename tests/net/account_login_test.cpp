/*
 * Takes the account manager through its login states against a local server and checks the
 * requests sent, the tokens kept and the account record written. A login locks the status while
 * its request is in flight and ends in LOGIN or LOGOUT; an expired token leads to a login by
 * refresh token, and a failed one to an automatic retry over the device road. Time moves only by
 * stepped frames, often of one second, so the waiting limits can be hit exactly. The later tests
 * hand replies straight to the storage update or script them on the server to reach unusual
 * values.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "account_login_fixture.h"
#include "framework/device/MirelNativeBridge.h"
#include "framework/events/EventManager.h"
#include "framework/events/sdkevents/AccountLoginOtherDeviceEvent.h"
#include "framework/events/sdkevents/LoginEvent.h"
#include "platform/crypto/Hash.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SecureStore.h"
#include "social/others.pb.h"

using MirelSDK::AccountManager;
using MirelSDK::LoginStatus;

namespace {

// Counts the firings of one SDK event while it lives.
template <class E>
class EventCount {
public:
    // The subscription captures this, so the object must stay where it was built. count is
    // declared before _handler and is therefore zero before the first event can arrive.
    EventCount() : _handler(MirelSDK::EventManager::Instance().Subscribe<E>([this](const E&) { ++count; })) {}
    // The event manager outlives the test; without this a later event would write into a dead
    // object.
    ~EventCount() { MirelSDK::EventManager::Instance().Unsubscribe(_handler); }
    int count = 0;

private:
    std::shared_ptr<MirelSDK::IEventHandler<E>> _handler;
};

// Gives the position of the first match, or types.size() when the type was never sent. A result
// below the size therefore proves that it was sent.
size_t IndexOf(const std::vector<std::string>& types, const std::string& type) {
    return static_cast<size_t>(std::ranges::find(types, type) - types.begin());
}

}  // namespace

TEST_F(AccountLoginTest, AFreshInstallLogsInByTheDeviceRoadAndCreatesTheServerProfile) {
    // Seeds the record with distinct values, so a field copied into the wrong place of the request
    // would show.
    common->AdjustId("adjust-1");
    common->InviteCode("invite-1");
    common->Idfa("idfa-1");
    common->Gaid("gaid-1");
    common->FirebaseInstanceId("firebase-1");
    EventCount<MirelSDK::SDKEvents::LoginEvent> loginEvents;

    ASSERT_EQ(LogIn(), true);

    const std::vector<std::string> types = TypesSent();
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.front(), "CLogin");
    EXPECT_LT(IndexOf(types, "CHeartBeat"), types.size());
    // Also holds when no CCreateProfile was sent, since its index is then the size; the next check
    // rules that out.
    EXPECT_LT(IndexOf(types, "CGetProfile"), IndexOf(types, "CCreateProfile")) << "49 leads to the creation";
    EXPECT_LT(IndexOf(types, "CCreateProfile"), types.size());

    const CLogin login = LoginsSent().front();
    ASSERT_TRUE(common->DeviceId());
    const std::string deviceId = *common->DeviceId();
    EXPECT_FALSE(deviceId.empty());
    EXPECT_EQ(login.device_id(), deviceId);
    // The checksum is the SHA-1 hex of the device id followed directly by the secret, so it must
    // be built from the same id that is sent.
    EXPECT_EQ(login.checksum(), engine::crypto::Hash::Sha1Hex(deviceId + Secret()));
    EXPECT_EQ(login.old_device_id(), MirelSDK::MirelNativeBridge::getDeivceId());
    EXPECT_EQ(login.platform(), PLATFORM_GOOGLE);
    EXPECT_EQ(login.adjust_id(), "adjust-1");
    EXPECT_EQ(login.invite_code(), "invite-1");
    EXPECT_EQ(login.idfa(), "idfa-1");
    EXPECT_EQ(login.idfv(), "");
    EXPECT_EQ(login.gps_adid(), "gaid-1");
    EXPECT_EQ(login.firebase_instance_id(), "firebase-1");
    EXPECT_EQ(login.mac(), "");
    EXPECT_EQ(login.android_id(), "");
    // Both stay empty on the device road: the device id and its checksum alone identify the
    // player.
    EXPECT_EQ(login.refresh_token(), "");
    EXPECT_EQ(login.facebook_token(), "");

    const std::string token = Account()->Token();
    const std::string refreshToken = Account()->RefreshToken();
    ASSERT_FALSE(token.empty());
    ASSERT_FALSE(refreshToken.empty());
    EXPECT_EQ(Account()->loginStatus, LoginStatus::LOGIN);
    // The tokens belong in the secure store, and the loop below makes sure that no copy lies in
    // the plain preferences.
    EXPECT_EQ(engine::SecureStore::Get(AccountManager::kTokenKey), token);
    EXPECT_EQ(engine::SecureStore::Get(AccountManager::kRefreshTokenKey), refreshToken);
    for (const char* key :
         {AccountManager::kTokenKey, AccountManager::kRefreshTokenKey, AccountManager::kTokenExpireKey})
        EXPECT_FALSE(engine::Prefs::HasKey(key)) << key;
    for (const std::string& secret : {token, refreshToken, Secret()})
        EXPECT_FALSE(CapturedLog().Contains(secret)) << "a secret reached the log";

    EXPECT_EQ(loginEvents.count, 1);
    const SLogin& reply = Account()->LoginResult();
    EXPECT_EQ(common->PlayerId(), reply.player_id());
    EXPECT_EQ(common->InstalledAt(), reply.timestamp());
    EXPECT_TRUE(Server().Profiles().Find(static_cast<int64_t>(reply.player_id())));
    // The created profile's version must be acknowledged locally, or the two sides would disagree
    // about which copy is current.
    EXPECT_EQ(Storage()->RemoteVersionACK(), Server().Profiles().Find(reply.player_id())->version());

    // Logged in: true at once, nothing sent.
    const size_t sent = Server().Requests().size();
    bool answer = false;
    // The callback captures a local by reference, which works here because the answer comes before
    // Login returns.
    Account()->Login([&](bool result) { answer = result; });
    EXPECT_TRUE(answer);
    Frames(5);
    EXPECT_EQ(Server().Requests().size(), sent);
}

TEST_F(AccountLoginTest, AFailedLoginRequestAnswersFalseAndLogsOut) {
    for (ErrorCode code : {ErrorCode::CHECKSUM_ERROR, ErrorCode::SERVER_MAINTAINING_ERROR,
                           ErrorCode::REFRESH_TOKEN_EXPIRE_ERROR}) {
        localserver::ReplyScript script;
        script.errnoCode = code;
        // Each pass replaces the script of the one before, and LOGOUT after a failure is what lets
        // the next pass log in again.
        Server().Script("CLogin", script);
        EXPECT_EQ(LogIn(), false) << code;
        EXPECT_EQ(Account()->loginStatus, LoginStatus::LOGOUT) << code;
    }
    // Removes the scripted error first, so the last failure comes from the dropped connection and
    // not from a reply.
    Server().ClearScript("CLogin");
    DropConnections("CLogin");
    EXPECT_EQ(LogIn(), false);
    EXPECT_EQ(Account()->loginStatus, LoginStatus::LOGOUT);
    // The profile is asked for only after a successful login, so none of the four failures may
    // reach that step.
    EXPECT_EQ(CountOf("CGetProfile"), 0u);
    EXPECT_FALSE(Account()->HasLogin());
}

TEST_F(AccountLoginTest, ALoginWhileOneIsInFlightIsRefusedWithoutASecondRequest) {
    std::vector<bool> answers;
    Account()->Login([&](bool result) { answers.push_back(result); });
    Account()->Login([&](bool result) { answers.push_back(result); });
    // The refusal arrives inside the second call, before the first has its answer. That fixes the
    // order: false from the second call, then true from the first.
    ASSERT_EQ(answers, (std::vector<bool>{false}));
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 2; }));
    EXPECT_TRUE(answers.back());
    // Gives a wrongly queued second request the time to show up before counting.
    Frames(3);
    EXPECT_EQ(CountOf("CLogin"), 1u);
}

TEST_F(AccountLoginTest, AnExpiredTokenIsRenewedByTheRefreshLoginWhileACommandWaits) {
    // Puts a token pair that the server knows into the store, so the login below needs no request.
    const auto seeded = SeedLogin();
    ASSERT_EQ(LogIn(), true);
    EXPECT_EQ(CountOf("CLogin"), 0u) << "stored tokens: logged in without a request";

    Server().ExpireAccessTokens();
    const auto expired = Send<CHeartBeat, SHeartBeat>(CHeartBeat());
    ASSERT_TRUE(RunUntil([&] { return expired->Total() > 0; }));
    EXPECT_EQ(expired->code, ErrorCode::TOKEN_EXPIRE_ERROR);
    // The status has already changed when the command's callback runs, so a callback that sends
    // again meets TOKEN_EXPIRED, not LOGIN.
    EXPECT_EQ(expired->statusAtCallback, LoginStatus::TOKEN_EXPIRED);
    // The expiry alone sends nothing; the refresh login starts with a later frame.
    EXPECT_EQ(CountOf("CLogin"), 0u);

    // Sent while the token is being renewed: it waits.
    const auto waiting = Send<CHeartBeat, SHeartBeat>(CHeartBeat());
    Frames(1);
    EXPECT_EQ(Account()->loginStatus, LoginStatus::LOGIN_LOCKING) << "the next frame sends the refresh";
    Await(*waiting);
    EXPECT_EQ(waiting->replies, 1);

    const auto logins = LoginsSent();
    ASSERT_EQ(logins.size(), 1u);
    // A refresh login is told by its refresh token and empty checksum; the device road is the
    // reverse.
    EXPECT_EQ(logins.front().refresh_token(), seeded.refreshToken);
    EXPECT_EQ(logins.front().checksum(), "");
    EXPECT_EQ(Account()->loginStatus, LoginStatus::LOGIN);
    const auto heartBeats = Server().RequestsOf("CHeartBeat");
    // Returns the first x-token header of a call, or an empty string when it has none.
    const auto tokenOf = [](const localserver::RecordedCall& call) {
        const auto found = std::ranges::find(call.headers, std::string("x-token"),
                                             &std::pair<std::string, std::string>::first);
        return found == call.headers.end() ? std::string() : found->second;
    };
    // The waiting command went out with the new token, so the header is filled when the command is
    // sent, not when it is queued.
    EXPECT_EQ(tokenOf(heartBeats.back()), Account()->Token());
    EXPECT_NE(Account()->Token(), seeded.token);
}

TEST_F(AccountLoginTest, AStoredRefreshTokenAloneStartsTheRefreshLoginInTheFirstFrame) {
    const auto seeded = SeedLogin();
    // Leaves only the refresh token, which reads as TOKEN_EXPIRED rather than LOGOUT.
    engine::SecureStore::Delete(AccountManager::kTokenKey);
    ASSERT_EQ(Account()->loginStatus, LoginStatus::TOKEN_EXPIRED);
    // Login was never called: unlike the automatic retry after a logout, the refresh does not wait
    // for a first call.
    Frames(1);
    EXPECT_EQ(Account()->loginStatus, LoginStatus::LOGIN_LOCKING);
    ASSERT_TRUE(RunUntil([&] { return Account()->HasLogin(); }));
    ASSERT_EQ(LoginsSent().size(), 1u);
    EXPECT_EQ(LoginsSent().front().refresh_token(), seeded.refreshToken);
}

TEST_F(AccountLoginTest, ARefreshAnsweredWith17EndsWaitingCommandsAtOnceAndTheAutomaticLoginFollows) {
    SeedLogin();
    ASSERT_EQ(LogIn(), true);
    EventCount<MirelSDK::SDKEvents::AccountLoginOtherDeviceEvent> otherDevice;
    // Both halves are made useless: the access token so that a refresh is tried, the refresh token
    // so that it fails.
    Server().ExpireAccessTokens();
    Server().RevokeRefreshTokens();

    const auto expired = Send<CHeartBeat, SHeartBeat>(CHeartBeat());
    ASSERT_TRUE(RunUntil([&] { return expired->Total() > 0; }));
    EXPECT_EQ(expired->code, ErrorCode::TOKEN_EXPIRE_ERROR);
    const auto waiting = Send<CHeartBeat, SHeartBeat>(CHeartBeat());
    Await(*waiting);
    // Ended as soon as the refresh failed, not by its own 15 s time-out.
    EXPECT_EQ(waiting->code, ErrorCode::TOKEN_EXPIRE_ERROR);
    EXPECT_EQ(waiting->text, "not login");
    EXPECT_EQ(Account()->loginStatus, LoginStatus::LOGOUT);
    // Raised once for the failed refresh, although two commands ended with an error.
    EXPECT_EQ(otherDevice.count, 1);
    ASSERT_EQ(CountOf("CLogin"), 1u);

    // Stays below the limit of more than 30 s, so the failed refresh must still be the only login
    // request.
    Frames(29, 1.0f);
    EXPECT_EQ(Account()->loginStatus, LoginStatus::LOGOUT);
    EXPECT_EQ(CountOf("CLogin"), 1u);
    ASSERT_TRUE(RunUntil([&] { return Account()->HasLogin(); }, 60));
    const auto logins = LoginsSent();
    ASSERT_EQ(logins.size(), 2u);
    // The refused refresh token is not tried again; a filled checksum marks the device road.
    EXPECT_FALSE(logins.back().checksum().empty()) << "the automatic login takes the device road";
}

TEST_F(AccountLoginTest, TheAutomaticRetryWaitsForALoginCallMoreThan30sAndTheNetwork) {
    // Well past 30 s, so only the absence of a Login call can be holding the retry back.
    Frames(40, 1.0f);
    EXPECT_EQ(CountOf("CLogin"), 0u) << "no Login call yet";

    // Logged in from stored tokens; the status then drops to LOGOUT.
    Account()->loginStatus = LoginStatus::LOGIN;
    // With the status at LOGIN this sends nothing, but it counts as the call that the retry waits
    // for. A null callback is accepted.
    Account()->Login(nullptr);
    Account()->loginStatus = LoginStatus::LOGOUT;
    // Thirty frames of one second add up to exactly 30 s; the next frame makes it 31 and starts
    // the login.
    Frames(30, 1.0f);
    EXPECT_EQ(Account()->loginStatus, LoginStatus::LOGOUT) << "exactly 30 s is not more than 30 s";
    Frames(1, 1.0f);
    EXPECT_EQ(Account()->loginStatus, LoginStatus::LOGIN_LOCKING);
    ASSERT_TRUE(RunUntil([&] { return Account()->HasLogin(); }));
}

TEST_F(AccountLoginTest, OfflineTheAutomaticLoginWaitsForTheNetwork) {
    MirelSDK::APIEnvironment::Reachability = [] { return 0; };
    Frames(31, 1.0f);  // the pipeline takes the reachability with its heartbeat
    ASSERT_FALSE(API()->HasNetwork());
    // Fails for want of a network, but still counts as the Login call that the automatic retry
    // needs.
    EXPECT_EQ(LogIn(), false);
    // The 30 s pass here, so from now on the network is the only condition left unmet.
    Frames(40, 1.0f);
    EXPECT_EQ(Account()->loginStatus, LoginStatus::LOGOUT);

    MirelSDK::APIEnvironment::Reachability = [] { return 2; };
    // The new reachability is noticed only with a heartbeat, so this steps until then, for at most
    // 40 s.
    for (int frame = 0; frame < 40 && !API()->HasNetwork(); ++frame) Frames(1, 1.0f);
    ASSERT_TRUE(API()->HasNetwork());
    // The frame that brought the network back may already have started the login; another is
    // stepped only if it has not.
    if (Account()->loginStatus == LoginStatus::LOGOUT) Frames(1);
    EXPECT_EQ(Account()->loginStatus, LoginStatus::LOGIN_LOCKING)
        << "the login fires once the network is back";
}

TEST_F(AccountLoginTest, TheLoginReplyFillsTheAccountRecordWithoutClearingIt) {
    common->FacebookId("fb-1");
    common->FacebookName("Ann");
    common->Country("DE");
    SLogin first;
    first.set_player_id(7);
    first.set_timestamp(100);
    first.mutable_region()->set_country_code("FR");
    first.mutable_region()->set_region_code("IDF");
    first.mutable_region()->set_time_zone("Europe/Paris");
    // Called directly, without a server, so the reply alone decides what changes in the record.
    Account()->UpdateStorageAfterLogin(first);
    EXPECT_EQ(common->PlayerId(), 7u);
    EXPECT_EQ(common->FacebookId(), "fb-1") << "an empty id keeps the stored one";
    EXPECT_EQ(common->FacebookName(), "Ann");
    EXPECT_EQ(common->InstalledAt(), 100u);
    // The stored country wins over the FR of the reply, while region and time zone, not stored
    // before, are taken from it.
    EXPECT_EQ(common->Country(), "DE");
    EXPECT_EQ(common->Region(), "IDF");
    EXPECT_EQ(common->TimeZone(), "Europe/Paris");

    // Carries an id and an e-mail but no name or region, to show that fields are judged one by
    // one.
    SLogin second;
    second.set_player_id(8);
    second.set_timestamp(200);
    second.set_facebook_id("fb-2");
    second.set_facebook_email("ann@example.com");
    Account()->UpdateStorageAfterLogin(second);
    EXPECT_EQ(common->PlayerId(), 8u);
    EXPECT_EQ(common->FacebookId(), "fb-2");
    EXPECT_EQ(common->FacebookName(), "Ann");
    EXPECT_EQ(common->FacebookEmail(), "ann@example.com");
    EXPECT_EQ(common->InstalledAt(), 100u) << "the install time comes from the first reply only";
    EXPECT_EQ(common->Region(), "IDF") << "a reply without region keeps it";
}

TEST_F(AccountLoginTest, ABTestsAreReplacedWhenTheirKeysOrValuesChange) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> stored;
        std::vector<std::pair<std::string, std::string>> replied;
        std::vector<std::pair<std::string, std::string>> expected;
        // Replacing two groups by one gives 1 for Clear, 1 for the Add and 1 more, so 3; two new
        // groups give 4. An unchanged set must give 0, or each login would mark the save as
        // changed.
        uint64_t versionRise;  // marks of Clear and each Add, plus one more
    };
    // The first case keeps b before a, which shows that the stored list was left alone. Replaced
    // lists come out in key order: c and b in the reply become b and c.
    const Case cases[] = {
        {"same groups in another order", {{"b", "1"}, {"a", "2"}}, {{"a", "2"}, {"b", "1"}}, {{"b", "1"}, {"a", "2"}}, 0},
        {"a group moved", {{"b", "1"}, {"a", "2"}}, {{"a", "8"}, {"b", "1"}}, {{"a", "8"}, {"b", "1"}}, 4},
        {"both empty", {}, {}, {}, 0},
        {"a key less", {{"a", "1"}, {"b", "2"}}, {{"a", "3"}}, {{"a", "3"}}, 3},
        {"other keys", {{"a", "1"}}, {{"c", "3"}, {"b", "2"}}, {{"b", "2"}, {"c", "3"}}, 4},
    };
    for (const Case& c : cases) {
        common->Abtests().Clear();
        for (const auto& [key, value] : c.stored) common->Abtests().Add(key, value);
        SLogin reply;
        // Repeats the stored player id, so the groups alone can raise the version.
        reply.set_player_id(common->PlayerId());
        for (const auto& [key, value] : c.replied) (*reply.mutable_abtests())[key] = value;
        // Read after the stored groups are set up, since those calls raise the version too.
        const uint64_t before = Storage()->LocalVersion();
        Account()->UpdateStorageAfterLogin(reply);
        EXPECT_EQ(Storage()->LocalVersion() - before, c.versionRise) << c.name;
        std::vector<std::pair<std::string, std::string>> now(common->Abtests().begin(),
                                                             common->Abtests().end());
        EXPECT_EQ(now, c.expected) << c.name;
    }
}

TEST_F(AccountLoginTest, ATokenThatCannotBeAHeaderValueIsRefusedAndAnEndlessLifetimeSaturates) {
    // The line break in the first token would start a second header; the second token is 4097
    // characters long. Both must be turned down before anything is kept, in memory or in the
    // secure store.
    for (const std::string& token : {std::string("abc\r\nx-evil: 1"), std::string(4097, 't')}) {
        auto reply = std::make_shared<SLogin>();
        reply->set_player_id(5);
        reply->set_token(token);
        reply->set_refresh_token("refresh");
        Server().Script("CLogin", {.reply = reply});
        EXPECT_EQ(LogIn(), false);
        EXPECT_EQ(Account()->loginStatus, LoginStatus::LOGOUT);
        EXPECT_TRUE(Account()->Token().empty());
        EXPECT_FALSE(engine::SecureStore::Get(AccountManager::kTokenKey).has_value());
    }
    auto endless = std::make_shared<SLogin>();
    // Uses tokens issued by the server, so the requests that follow the login are accepted and it
    // can end with true.
    const auto tokens = Server().IssueTokens("device-endless");
    endless->set_player_id(static_cast<uint64_t>(tokens.playerId));
    endless->set_token(tokens.token);
    endless->set_refresh_token(tokens.refreshToken);
    // Adding this lifetime to a present time t in 64 bits would wrap to t - 1, a token already
    // expired; the sum must stop at the maximum instead.
    endless->set_expire(UINT64_MAX);
    Server().Script("CLogin", {.reply = endless});
    EXPECT_EQ(LogIn(), true);
    EXPECT_EQ(Account()->TokenExpire(), UINT64_MAX) << "saturated, never wrapped into the past";
}

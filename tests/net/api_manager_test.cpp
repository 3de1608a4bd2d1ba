/*
 * Runs APIManager against the local game server over a loopback transport and checks the path of a
 * request from Send to its callback. Before sending, a request passes checks for matching types,
 * network, endpoint and login; afterwards its reply is decoded, may change the account's status,
 * and waits in a queue served frame by frame. Tests therefore call Send, step frames with Await,
 * RunUntil or Frames, and then look at the recorded outcome, the requests that went out and the
 * log. Server scripts and transport faults stay in force until replaced or cleared, so tests with
 * several cases reset them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "PipelineTestSupport.h"
#include "analytics/schema/bi.pb.h"
#include "framework/device/DeviceHelper.h"
#include "framework/events/EventManager.h"
#include "framework/events/sdkevents/AccountLoginOtherDeviceEvent.h"
#include "home/home_api.pb.h"
#include "net/api/AppVersionCheck.h"
#include "platform/account.pb.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/profile.pb.h"
#include "social/others.pb.h"
#include "support/ScopedHttpTimeoutScale.h"

using MirelSDK::AccountManager;
using MirelSDK::APIEnvironment;
using MirelSDK::APIManager;
using MirelSDK::LoginStatus;

namespace {

// Reads the same hook as the pipeline, so expected times follow whatever clock the fixture has
// installed.
uint64_t DeviceMillis() {
    return APIEnvironment::CurrentTimeMillis();
}

// The headers the pipeline sets, in the order they arrived.
std::vector<std::string> PipelineHeaderNames(const testsupport::RecordedRequest& request) {
    // Headers added by the HTTP client itself are filtered out, as their presence and place are
    // not the pipeline's doing.
    static const std::set<std::string> ours = {"x-type",
                                               "content-type",
                                               "x-method",
                                               "x-accept-gzip",
                                               "x-platform",
                                               "x-client-version-name",
                                               "x-client-version-code",
                                               "User-Agent",
                                               "x-token",
                                               "x-gzip"};
    std::vector<std::string> names;
    for (const auto& [name, value] : request.headers)
        if (ours.contains(name)) names.push_back(name);
    return names;
}

// Adds events until the size is reached, so the result overshoots by less than one event. Names
// are numbered from player-1.
CSendEvents EventsOfSize(size_t approximateBytes) {
    CSendEvents events;
    while (events.ByteSizeLong() < approximateBytes) {
        events.add_bi_events()->mutable_common()->set_player_name("player-" +
                                                                  std::to_string(events.bi_events_size()));
    }
    return events;
}

class APIManagerTest : public PipelineTest {};

}  // namespace

TEST_F(APIManagerTest, HeartBeatGoesOutAsPostWithTheHeadersInOrderAndSetsTheServerTime) {
    const auto tokens = SeedLogin();
    APIEnvironment::AndroidVersionCode = [] { return 42; };
    // The server's clock runs 5 s behind the device, which must show up as an offset of -5000 ms.
    Server().SetClock([] { return DeviceMillis() - 5000; });
    // Before a heartbeat has been answered there is no offset, and server time equals device time.
    EXPECT_EQ(API()->GetServerTime(), DeviceMillis());

    auto outcome = Send<CHeartBeat, SHeartBeat>(CHeartBeat());
    Await(*outcome);
    ASSERT_EQ(outcome->replies, 1);

    const auto sent = Transport().RequestsTo("/api/heart_beat");
    ASSERT_EQ(sent.size(), 1u);
    // The HTTP method is POST even for an endpoint listed as GET; the listed method travels in
    // x-method.
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].body, "");
    EXPECT_EQ(PipelineHeaderNames(sent[0]),
              (std::vector<std::string>{"x-type", "content-type", "x-method", "x-accept-gzip", "x-platform",
                                        "x-client-version-name", "x-client-version-code", "User-Agent",
                                        "x-token"}));
    EXPECT_EQ(sent[0].Header("x-type"), "protobuf");
    EXPECT_EQ(sent[0].Header("content-type"), "application/octet-stream");
    EXPECT_EQ(sent[0].Header("x-method"), "GET");
    EXPECT_EQ(sent[0].Header("x-accept-gzip"), "1");
    EXPECT_EQ(sent[0].Header("x-platform"), "Google");
    const std::string versionName = MirelSDK::DeviceHelper::GetAppVersion();
    EXPECT_EQ(sent[0].Header("x-client-version-name"), versionName);
    EXPECT_EQ(sent[0].Header("x-client-version-code"), "42");
    EXPECT_EQ(sent[0].Header("User-Agent"), "HomeDeco/Google/" + versionName);
    EXPECT_EQ(sent[0].Header("x-token"), tokens.token);

    // The heartbeat of the manager itself keeps the offset.
    API()->HeartBeat();
    ASSERT_TRUE(RunUntil([] { return API()->ServerTimeOffset() == -5000; }));
    EXPECT_EQ(API()->GetServerTime(), DeviceMillis() - 5000);
    // The offset is added to the running device clock, so server time moves on with it and is not
    // frozen at the last reply.
    engine::Clock::Advance(std::chrono::seconds(10));
    EXPECT_EQ(API()->GetServerTime(), DeviceMillis() - 5000);

    // A failed heartbeat leaves the offset in force.
    Server().Script("CHeartBeat", {.httpStatus = 500});
    API()->HeartBeat();
    // Three counts the direct Send and both HeartBeat calls; the extra frames then give the failed
    // answer time to be handled before the offset is read.
    ASSERT_TRUE(RunUntil([this] { return Transport().RequestsTo("/api/heart_beat").size() == 3; }));
    Frames(5);
    EXPECT_EQ(API()->ServerTimeOffset(), -5000);
}

TEST_F(APIManagerTest, ALargeBodyOnACompressingEndpointArrivesGzipped) {
    // One body above and one below the 1024 bytes from which compression applies, sent to the same
    // endpoint.
    const CSendEvents large = EventsOfSize(4000);
    const CSendEvents small = EventsOfSize(500);
    auto first = Send<CSendEvents, SSendEvents>(large);
    auto second = Send<CSendEvents, SSendEvents>(small);
    Await(*first);
    Await(*second);

    const auto sent = Transport().RequestsTo("/bi");
    ASSERT_EQ(sent.size(), 2u);
    // Both requests are under way together and may arrive in either order, so they are told apart
    // by their header.
    const auto& gzipped = sent[0].Header("x-gzip").empty() ? sent[1] : sent[0];
    const auto& plain = sent[0].Header("x-gzip").empty() ? sent[0] : sent[1];
    EXPECT_EQ(gzipped.Header("x-gzip"), "1");
    EXPECT_EQ(PipelineHeaderNames(gzipped).back(), "x-gzip");
    EXPECT_LT(gzipped.body.size(), large.ByteSizeLong());
    // The cipher keeps the length, so an uncompressed body is exactly as long as the serialised
    // message.
    EXPECT_EQ(plain.body.size(), small.ByteSizeLong());

    const auto decoded = Server().RequestsOf("CSendEvents");
    ASSERT_EQ(decoded.size(), 2u);
    for (const auto& call : decoded) {
        ASSERT_NE(call.message, nullptr) << call.error;
        const auto& events = dynamic_cast<const CSendEvents&>(*call.message);
        EXPECT_TRUE(events.SerializeAsString() == large.SerializeAsString() ||
                    events.SerializeAsString() == small.SerializeAsString());
    }
}

TEST_F(APIManagerTest, AMismatchedPairIsRefusedInsideTheSendAndNothingGoesOut) {
    auto outcome = Send<CLogin, SVote>(CLogin());
    // Read without stepping a frame: this refusal is delivered inside Send, unlike those for
    // network, endpoint or login.
    EXPECT_EQ(outcome->errors, 1);
    EXPECT_EQ(outcome->code, ErrorCode::PARAMETER_ERROR);
    EXPECT_EQ(outcome->text, "request and response type not match");
    EXPECT_EQ(outcome->reply, nullptr);

    // The same refusal without callbacks must pass quietly and must not reach the outcome of the
    // first call.
    API()->Send<CLogin, SVote>(CLogin(), nullptr, nullptr);
    Frames(5);
    EXPECT_EQ(outcome->Total(), 1);
    EXPECT_TRUE(Transport().Requests().empty());
}

TEST_F(APIManagerTest, AGenericReplyTypeSkipsThePairingAndGetsTheNamedReply) {
    Server().SetClientConfig("route", R"({"a":1})");
    CGetConfig request;
    request.set_route("route");
    // The base class names no particular reply, so there is no pair to check; the concrete type is
    // then found from the request's name.
    auto typed = Send<CGetConfig, google::protobuf::Message>(request);
    Await(*typed);
    ASSERT_EQ(typed->replies, 1);
    const auto* config = dynamic_cast<const SGetConfig*>(typed->reply.get());
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->config().json(), R"({"a":1})");

    std::shared_ptr<google::protobuf::Message> untypedReply;
    API()->Send(
        request, [&](const APIManager::MessagePtr& reply) { untypedReply = reply; }, nullptr);
    ASSERT_TRUE(RunUntil([&] { return untypedReply != nullptr; }));
    EXPECT_EQ(untypedReply->GetDescriptor()->name(), "SGetConfig");
}

TEST_F(APIManagerTest, RefusalsBeforeSendingAreDeliveredInTheNextFrame) {
    struct Case {
        const char* name;
        int reachability;
        bool unknownType;
        ErrorCode code;
        std::string text;
    };
    // The rows also fix the order of the checks: without network an unknown request still reports
    // the network, and the login is looked at after the endpoint table.
    const Case cases[] = {
        {"no network", 0, false, ErrorCode::NETWORK_ERROR, "no network"},
        {"no network before the table", 0, true, ErrorCode::NETWORK_ERROR, "no network"},
        {"no endpoint", 2, true, ErrorCode::API_NOT_EXISTS_ERROR,
         "api mapping dosen't contain the CListProfiles"},
        {"logged out", 1, false, ErrorCode::TOKEN_EXPIRE_ERROR, "not login"},
    };
    for (const Case& c : cases) {
        APIEnvironment::Reachability = [&c] { return c.reachability; };
        // A living manager keeps its network flag until its timer runs, so each case destroys it
        // and lets the next API() call make one that sees the new reachability.
        engine::DestroyImmediate(API()->GetSceneObject());
        auto outcome = std::make_shared<Outcome>();
        auto record = [outcome](ErrorCode code, const std::string& text, const APIManager::MessagePtr&) {
            ++outcome->errors;
            outcome->code = code;
            outcome->text = text;
        };
        if (c.unknownType) {
            API()->Send(CListProfiles(), nullptr, record);
        } else {
            API()->Send(CHeartBeat(), nullptr, record);
        }
        // Nothing may arrive inside Send; the error comes with the next frame, so a caller can
        // finish its own work first.
        EXPECT_EQ(outcome->Total(), 0) << c.name;
        Frames(1);
        EXPECT_EQ(outcome->errors, 1) << c.name;
        EXPECT_EQ(outcome->code, c.code) << c.name;
        EXPECT_EQ(outcome->text, c.text) << c.name;
    }
    EXPECT_TRUE(Transport().Requests().empty());
}

TEST_F(APIManagerTest, WhileLoggedOutOnlyTheNoLoginRequestsGoOut) {
    CGetConfig request;
    request.set_route(MirelSDK::AppVersionCheck::kRoute);
    auto config = Send<CGetConfig, SGetConfig>(request);
    // Without a login the heartbeat is refused on the client and never reaches the transport,
    // whereas the config request needs no login.
    auto heartBeat = Send<CHeartBeat, SHeartBeat>(CHeartBeat());
    Await(*config);
    Await(*heartBeat);
    EXPECT_EQ(config->replies, 1);
    EXPECT_EQ(heartBeat->code, ErrorCode::TOKEN_EXPIRE_ERROR);
    EXPECT_EQ(Transport().RequestsTo("/client_config").size(), 1u);
    EXPECT_TRUE(Transport().RequestsTo("/api/heart_beat").empty());
}

TEST_F(APIManagerTest, TheServerErrorNumberDecidesBetweenReplyAndError) {
    SeedLogin();
    struct Case {
        int errnoCode;
        bool reply;
    };
    // Zero and negative numbers count as success and positive ones as errors.
    for (const Case c : {Case{0, true}, Case{-3, true}, Case{49, false}, Case{32, false}}) {
        auto scripted = std::make_shared<SHeartBeat>();
        scripted->set_timestamp(1234);
        Server().Script("CHeartBeat",
                        {.errnoCode = c.errnoCode, .errmsg = "scripted text", .reply = scripted});
        auto outcome = Send<CHeartBeat, SHeartBeat>(CHeartBeat());
        Await(*outcome);
        EXPECT_EQ(outcome->replies, c.reply ? 1 : 0) << c.errnoCode;
        // The decoded message is handed over in the error cases too, so an error callback can
        // still read its fields.
        ASSERT_NE(outcome->reply, nullptr) << c.errnoCode;
        EXPECT_EQ(dynamic_cast<const SHeartBeat&>(*outcome->reply).timestamp(), 1234u);
        if (!c.reply) {
            EXPECT_EQ(outcome->code, c.errnoCode);
            EXPECT_EQ(outcome->text, "scripted text");
        }
    }
    // Ordinary server errors leave the login alone; the two token errors tested next are the ones
    // that change it.
    EXPECT_EQ(Account()->loginStatus, LoginStatus::LOGIN);
}

TEST_F(APIManagerTest, AnExpiredTokenTurnsLoginIntoTokenExpiredBeforeTheCallback) {
    SeedLogin();
    ASSERT_EQ(Account()->loginStatus, LoginStatus::LOGIN);
    Server().ExpireAccessTokens();
    auto outcome = Send<CHeartBeat, SHeartBeat>(CHeartBeat());
    Await(*outcome);
    EXPECT_EQ(outcome->code, ErrorCode::TOKEN_EXPIRE_ERROR);
    // The status is recorded inside the callback, which proves that the account changed first. A
    // callback may therefore start a new login or request based on it.
    EXPECT_EQ(outcome->statusAtCallback, LoginStatus::TOKEN_EXPIRED);
    EXPECT_EQ(Account()->Token(), "");
    // Keeping the refresh token is what makes a renewal possible without a new login.
    EXPECT_FALSE(Account()->RefreshToken().empty());
}

TEST_F(APIManagerTest, AnExpiredRefreshTokenLogsOutBeforeTheCallback) {
    SeedLogin();
    int told = 0;
    auto handler =
        MirelSDK::EventManager::Instance().Subscribe<MirelSDK::SDKEvents::AccountLoginOtherDeviceEvent>(
            [&told](const auto&) { ++told; });
    // Unlike an expired access token, this error leaves nothing to renew with: both tokens go, the
    // event is raised once, and the callback already sees LOGOUT.
    Server().Script("CHeartBeat",
                    {.errnoCode = ErrorCode::REFRESH_TOKEN_EXPIRE_ERROR, .errmsg = "other device"});
    auto outcome = Send<CHeartBeat, SHeartBeat>(CHeartBeat());
    Await(*outcome);
    MirelSDK::EventManager::Instance().Unsubscribe(handler);
    EXPECT_EQ(outcome->code, ErrorCode::REFRESH_TOKEN_EXPIRE_ERROR);
    EXPECT_EQ(outcome->text, "other device");
    EXPECT_EQ(outcome->statusAtCallback, LoginStatus::LOGOUT);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(Account()->Token(), "");
    EXPECT_EQ(Account()->RefreshToken(), "");
}

TEST_F(APIManagerTest, ARequestWaitsForARenewalAndGoesOutWithTheNewToken) {
    SeedLogin();
    const std::string expiredToken = Account()->Token();
    Server().ExpireAccessTokens();
    // Set by hand, so that the request meets the expired state on the client and has to wait,
    // instead of learning it from a server error.
    Account()->loginStatus = LoginStatus::TOKEN_EXPIRED;  // the account renews with its refresh token
    auto outcome = Send<CHeartBeat, SHeartBeat>(CHeartBeat());
    Await(*outcome);
    EXPECT_EQ(outcome->replies, 1);
    ASSERT_EQ(Account()->loginStatus, LoginStatus::LOGIN);
    EXPECT_NE(Account()->Token(), expiredToken);
    const auto sent = Transport().RequestsTo("/api/heart_beat");
    ASSERT_FALSE(sent.empty());
    // Checks the requests that were really sent; had the request not waited, the old token would
    // be among them.
    for (const auto& request : sent)
        EXPECT_EQ(request.Header("x-token"), Account()->Token()) << "nothing goes out with the expired token";
}

TEST_F(APIManagerTest, AFailedLoginEndsTheWaitAtOnce) {
    Account()->loginStatus = LoginStatus::LOGIN_LOCKING;
    auto outcome = Send<CHeartBeat, SHeartBeat>(CHeartBeat());
    // While a login is in progress the request is held back with no callback at all.
    Frames(3);
    EXPECT_EQ(outcome->Total(), 0);
    Account()->loginStatus = LoginStatus::LOGOUT;
    // Two frames are enough, so the wait ends on the change of status and not on its time limit.
    Frames(2);
    EXPECT_EQ(outcome->errors, 1);
    EXPECT_EQ(outcome->code, ErrorCode::TOKEN_EXPIRE_ERROR);
    EXPECT_EQ(outcome->text, "not login");
}

TEST_F(APIManagerTest, TheLoginWaitIsBoundedByUnscaledTimeWhateverTheFrameRateAndTimeScale) {
    for (int frameRate : {-1, 0}) {
        engine::Time::setTargetFrameRate(frameRate);
        // With time scale 0, game time stands still; the wait can end here just because it counts
        // unscaled time.
        engine::Time::setTimeScale(0.0f);
        Account()->loginStatus = LoginStatus::TOKEN_EXPIRED;
        auto outcome = Send<CHeartBeat, SHeartBeat>(CHeartBeat());
        // The limit lies between the two checks: still waiting after 15 s, timed out by 18 s.
        // Counting frames instead would give another length for other frame rates.
        Frames(15, 1.0f);
        EXPECT_EQ(outcome->Total(), 0) << frameRate;
        Frames(3, 1.0f);
        EXPECT_EQ(outcome->errors, 1) << frameRate;
        EXPECT_EQ(outcome->code, ErrorCode::HTTP_TIMEOUT_ERROR) << frameRate;
        EXPECT_EQ(outcome->text, "timeout wating for login lock") << frameRate;
    }
    engine::Time::setTimeScale(1.0f);
    EXPECT_TRUE(Transport().Requests().empty());
}

TEST_F(APIManagerTest, EveryFaultEndsInExactlyOneCallbackWithItsCodeAndText) {
    SeedLogin();
    Server().SetClientConfig("large", "{\"text\":\"" + std::string(3000, 'x') + "\"}");
    // Shortens the client's time-outs so that the 5 s delay below is past them; at 0.02 even a
    // time-out of 60 s lasts 1.2 s.
    testsupport::ScopedHttpTimeoutScale shortTimeouts(0.02);
    struct Case {
        const char* name;
        localserver::ReplyScript script;
        enum { None, Delay, Drop } transport;
        ErrorCode code;
        std::string text;  // empty: any description
        bool reported;
    };
    // Failures of the connection or the HTTP status are not reported as exceptions, while replies
    // that arrive but cannot be read are. Status 304 counts as a success.
    const Case cases[] = {
        {"HTTP 500", {.httpStatus = 500}, Case::None, ErrorCode::HTTP_ERROR, "500", false},
        {"HTTP 304 is a success", {.httpStatus = 304}, Case::None, ErrorCode::SUCCESS, "", false},
        {"missing x-errmsg", {.omitErrmsg = true}, Case::None, ErrorCode::UNKNOWN_ERROR, "", true},
        {"wrong key", {.wrongKey = true}, Case::None, ErrorCode::UNKNOWN_ERROR, "", true},
        {"bad gzip", {.badGzip = true}, Case::None, ErrorCode::UNKNOWN_ERROR, "", true},
        {"delay past the time-out",
         {},
         Case::Delay,
         ErrorCode::HTTP_TIMEOUT_ERROR,
         "http request timeout",
         false},
        {"closed connection", {}, Case::Drop, ErrorCode::HTTP_ERROR, "empty response", false},
    };
    CGetConfig request;
    request.set_route("large");
    for (const Case& c : cases) {
        Server().Script("CGetConfig", c.script);
        // Faults and recorded data of the previous case would spoil this one: a leftover delay
        // would hide the next fault, and old requests would break the count of one.
        Transport().ClearFaults("/client_config");
        if (c.transport == Case::Delay) DelayReplies("CGetConfig", std::chrono::seconds(5));
        if (c.transport == Case::Drop) DropConnections("CGetConfig");
        Transport().ClearRequests();
        reportedExceptions.clear();

        auto outcome = Send<CGetConfig, SGetConfig>(request);
        Await(*outcome);
        // A repeated request could carry out an action twice on the server, so a failure goes
        // straight to the caller.
        EXPECT_EQ(Transport().RequestsTo("/client_config").size(), 1u) << c.name << ": never retried";
        if (c.code == ErrorCode::SUCCESS) {
            EXPECT_EQ(outcome->replies, 1) << c.name;
            continue;
        }
        EXPECT_EQ(outcome->errors, 1) << c.name;
        EXPECT_EQ(outcome->code, c.code) << c.name;
        if (!c.text.empty()) {
            EXPECT_EQ(outcome->text, c.text) << c.name;
        }
        EXPECT_FALSE(outcome->text.empty()) << c.name;
        EXPECT_EQ(outcome->reply, nullptr) << c.name;
        EXPECT_EQ(reportedExceptions.size(), c.reported ? 1u : 0u) << c.name << ": " << outcome->text;
    }
}

TEST_F(APIManagerTest, AnUnreadableReplyToTheAnalyticsUploadIsNotReported) {
    // The same fault as "missing x-errmsg" above, which is reported for other endpoints; the
    // upload still gets its error callback.
    Server().Script("CSendEvents", {.omitErrmsg = true});
    auto outcome = Send<CSendEvents, SSendEvents>(EventsOfSize(100));
    Await(*outcome);
    EXPECT_EQ(outcome->code, ErrorCode::UNKNOWN_ERROR);
    EXPECT_TRUE(reportedExceptions.empty());
}

// A failed request leaves one line with its endpoint and failure, once per endpoint and failure until the
// endpoint succeeds; the analytics upload leaves none, and no token reaches the line.
TEST_F(APIManagerTest, AFailedRequestIsLoggedOncePerEndpointAndFailureUntilASuccess) {
    const std::string token = SeedLogin().token;
    engine::Log::Capture log;
    // Counts just the lines about requests, since other parts may log during the same frames.
    const auto lines = [&log] {
        int count = 0;
        for (const auto& line : log.Lines())
            if (line.text.find("APIManager: request ") != std::string::npos) ++count;
        return count;
    };
    const auto send = [this] { Await(*Send<CHeartBeat, SHeartBeat>(CHeartBeat())); };
    Server().Script("CHeartBeat", {.errnoCode = 32, .errmsg = "scripted text"});
    send();
    send();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "APIManager: request CHeartBeat failed: errno=32 errmsg=scripted text"));
    EXPECT_EQ(lines(), 1) << "the same failure again";
    // A different failure of the same endpoint is a new line, as repeats are recognised by
    // endpoint and failure together.
    Server().Script("CHeartBeat", {.httpStatus = 500});
    send();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "APIManager: request CHeartBeat failed: errno=6 errmsg=500"));
    EXPECT_EQ(lines(), 2);
    // The success in between forgets what was logged, so the failure from the start is written
    // once more and the count goes from 2 to 3.
    Server().ClearScript("CHeartBeat");
    send();
    Server().Script("CHeartBeat", {.errnoCode = 32, .errmsg = "scripted text"});
    send();
    EXPECT_EQ(lines(), 3) << "logged again after a success";

    Server().Script("CSendEvents", {.errnoCode = 32});
    Await(*Send<CSendEvents, SSendEvents>(EventsOfSize(100)));
    EXPECT_EQ(lines(), 3) << "the analytics upload is not logged";
    EXPECT_FALSE(log.Contains(token));
}

TEST_F(APIManagerTest, ATransportFailureGivesTheClientsMessage) {
    // No connection can be made here, which gives UNKNOWN_ERROR with the client's text; a
    // connection that opens and then closes without an answer gives HTTP_ERROR.
    const std::string closedPort = "http://127.0.0.1:1";
    APIEnvironment::Server = [closedPort] { return APIEnvironment::ServerSettings{closedPort, "key", 15}; };
    auto outcome = Send<CGetConfig, SGetConfig>(CGetConfig());
    Await(*outcome);
    EXPECT_EQ(outcome->code, ErrorCode::UNKNOWN_ERROR);
    EXPECT_FALSE(outcome->text.empty());
}

TEST_F(APIManagerTest, AtMostOneReplyAndOneErrorCallbackRunPerFrame) {
    // Errors queued at once (logged out) are served one a frame; replies likewise, alongside them; a reply
    // callback that throws is reported and the error queue is still served in that frame.
    std::vector<int> errorFrames;
    std::vector<int> replyFrames;
    const auto onError = [&](ErrorCode, const std::string&, const APIManager::MessagePtr&) {
        errorFrames.push_back(engine::Time::frameCount());
    };
    // Served one a frame, forty errors take forty frames, long enough for the three replies to
    // arrive while that queue is still being worked off.
    for (int i = 0; i < 40; ++i) API()->Send(CHeartBeat(), nullptr, onError);
    CGetConfig request;
    request.set_route(MirelSDK::AppVersionCheck::kRoute);
    for (int i = 0; i < 3; ++i) {
        API()->Send(
            request,
            [&](const APIManager::MessagePtr&) {
                replyFrames.push_back(engine::Time::frameCount());
                throw std::runtime_error("reply handler failed");
            },
            nullptr);
    }
    ASSERT_TRUE(RunUntil([&] { return replyFrames.size() == 3; }, 39));
    ASSERT_TRUE(RunUntil([&] { return errorFrames.size() == 40; }, 60));
    // Errors were all waiting from the start, so their frames must follow without a gap. Replies
    // come when the server answers, so for them a later frame is enough.
    for (size_t i = 1; i < errorFrames.size(); ++i) EXPECT_EQ(errorFrames[i], errorFrames[i - 1] + 1);
    for (size_t i = 1; i < replyFrames.size(); ++i) EXPECT_GT(replyFrames[i], replyFrames[i - 1]);
    // The frame of the first reply also served an error, although that reply's callback threw.
    EXPECT_TRUE(std::ranges::find(errorFrames, replyFrames[0]) != errorFrames.end());
    EXPECT_EQ(std::ranges::count(reportedExceptions, "reply handler failed"), 3);
}

TEST_F(APIManagerTest, NoTokenOrSecretReachesTheLogOrTheStoredSettings) {
    const auto tokens = SeedLogin();
    engine::Prefs::SetString(AccountManager::kTokenKey, tokens.token);  // an old release's copy
    auto heartBeat = Send<CHeartBeat, SHeartBeat>(CHeartBeat());
    Await(*heartBeat);
    // Three kinds of answer are run through: a success, a reply that cannot be read and an expired
    // token, as each could write different text to the log.
    Server().Script("CHeartBeat", {.omitErrmsg = true});
    auto failed = Send<CHeartBeat, SHeartBeat>(CHeartBeat());
    Await(*failed);
    Server().ExpireAccessTokens();
    Server().ClearScript("CHeartBeat");
    auto expired = Send<CHeartBeat, SHeartBeat>(CHeartBeat());
    Await(*expired);

    // Shows that the token really was in use, so that its absence from the log means something;
    // the check for a log that is not empty does the same.
    EXPECT_EQ(Transport().RequestsTo("/api/heart_beat").front().Header("x-token"), tokens.token);
    EXPECT_FALSE(engine::Prefs::HasKey(AccountManager::kTokenKey));
    EXPECT_FALSE(engine::Prefs::HasKey(AccountManager::kRefreshTokenKey));
    EXPECT_FALSE(CapturedLog().Lines().empty());
    for (const auto& line : CapturedLog().Lines()) {
        EXPECT_EQ(line.text.find(tokens.token), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(tokens.refreshToken), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(Secret()), std::string::npos) << line.text;
    }
}

TEST_F(APIManagerTest, TheHeartBeatTimerRefreshesTheNetworkFlagEvery30SecondsOfGameTime) {
    SeedLogin();
    ASSERT_TRUE(API()->HasNetwork());
    // The flag does not follow the hook at once: it keeps its old value through 30 frames of one
    // second and changes with the next.
    APIEnvironment::Reachability = [] { return 0; };
    Frames(30, 1.0f);
    EXPECT_TRUE(API()->HasNetwork());
    Frames(1, 1.0f);
    EXPECT_FALSE(API()->HasNetwork());
    EXPECT_EQ(API()->GetNetworkStatus(), 0);

    APIEnvironment::Reachability = [] { return 1; };
    engine::Time::setTimeScale(0.0f);
    // Forty seconds of real time would be more than a full period, yet with game time stopped the
    // flag must not move.
    Frames(40, 1.0f);
    EXPECT_FALSE(API()->HasNetwork()) << "the timer stands still at time scale 0";
    engine::Time::setTimeScale(1.0f);
    Frames(31, 1.0f);
    EXPECT_TRUE(API()->HasNetwork());
    EXPECT_EQ(API()->GetNetworkStatus(), 1);
    // The timer ran twice, but the first time there was no network and nothing was sent, so a
    // single heartbeat arrives.
    ASSERT_TRUE(RunUntil([this] { return Transport().RequestsTo("/api/heart_beat").size() == 1; }));
}

TEST_F(APIManagerTest, ARequestIsNeverSentTwiceAlsoWhenAKeptAliveConnectionIsDropped) {
    CGetConfig request;
    request.set_route(MirelSDK::AppVersionCheck::kRoute);
    // Leaves a connection open that the next request can reuse; HTTP clients often send again by
    // themselves when such a connection turns out to be closed.
    auto first = Send<CGetConfig, SGetConfig>(request);
    Await(*first);
    ASSERT_EQ(first->replies, 1);
    DropConnections("CGetConfig");
    auto dropped = Send<CGetConfig, SGetConfig>(request);
    Await(*dropped);
    EXPECT_EQ(dropped->code, ErrorCode::HTTP_ERROR);
    // Two sends, two requests: one for the success and one for the dropped connection.
    EXPECT_EQ(Transport().RequestsTo("/client_config").size(), 2u);
}

TEST_F(APIManagerTest, UnreadableServerSettingsEndEverySendInOneError) {
    APIEnvironment::Server = []() -> APIEnvironment::ServerSettings {
        // The settings are read while a request is being prepared, so an exception here has to
        // become an error callback and must not escape from Send or the frame loop.
        throw std::runtime_error("settings asset damaged");
    };
    auto first = Send<CGetConfig, SGetConfig>(CGetConfig());
    auto second = Send<CHeartBeat, SHeartBeat>(CHeartBeat());
    // Many more frames than one delivery needs, so a second callback for the same request would be
    // counted too.
    Frames(30);
    for (const auto& outcome : {first, second}) {
        EXPECT_EQ(outcome->Total(), 1);
        // The heartbeat also reports the damaged settings and not the missing login, so the
        // settings are read before the login check.
        EXPECT_EQ(outcome->code, ErrorCode::UNKNOWN_ERROR);
        EXPECT_NE(outcome->text.find("settings asset damaged"), std::string::npos) << outcome->text;
    }
}

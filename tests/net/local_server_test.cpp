/*
 * Tests an in-process game server from both sides: through the client pipeline and straight on its
 * own objects. Tests that use the pipeline send a protobuf request with Send, wait for it with
 * Await, then read the error code, the reply or error counts, and what the server recorded. Some
 * tests put a real HTTP host in front of the same server, so requests cross a socket while the
 * state is still inspected directly. Others open a separate state file in the test's data folder,
 * so bindings, player keys or damage can be checked without touching the fixture's server.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <chrono>
#include <memory>

#include "LocalServerHost.h"
#include "LocalServerState.h"
#include "PipelineTestSupport.h"
#include "ServerOptions.h"
#include "analytics/schema/bi.pb.h"
#include "net/api/APIBody.h"
#include "platform/account.pb.h"
#include "platform/assets/FileBytes.h"
#include "platform/crypto/Hash.h"
#include "platform/engine/Log.h"
#include "platform/engine/Texture2D.h"
#include "platform/profile.pb.h"
#include "social/others.pb.h"

using MirelSDK::APIEnvironment;

namespace {

class LocalServerTest : public PipelineTest {
protected:
    // Serves both kinds of login, because the request carries either a device id with a checksum
    // or a refresh token. The outcome is still pending on return, so callers Await it before
    // reading any field.
    std::shared_ptr<Outcome> Login(CLogin request) { return Send<CLogin, SLogin>(request); }

    // Points the pipeline at the host's address.
    void UseHost(const localserver::LocalServerHost& host) {
        // Address and secret are captured by value, so the function held in the static Server
        // stays valid after this call returns. The address is read once, here, so the host must be
        // started first.
        APIEnvironment::Server = [url = host.Url(), secret = Secret()] {
            return APIEnvironment::ServerSettings{url, secret, 15};
        };
    }
    static CGetConfig ConfigRequest() {
        CGetConfig request;
        request.set_route("minSupportAppVer");
        return request;
    }

    // The checksum is the SHA-1 hex of the device id followed directly by the secret. Passing a
    // different secret gives a well-formed request that the server refuses with CHECKSUM_ERROR.
    CLogin DeviceLogin(const std::string& deviceId, const std::string& secret) {
        CLogin request;
        request.set_device_id(deviceId);
        request.set_checksum(engine::crypto::Hash::Sha1Hex(deviceId + secret));
        return request;
    }
};

}  // namespace

TEST_F(LocalServerTest, ADeviceLoginWithTheRightChecksumIssuesTokensThatOpenLoginEndpoints) {
    // The refused login has to come first: once device-7 has logged in properly it owns a player,
    // and the check that refusal makes none would fail.
    auto wrong = Login(DeviceLogin("device-7", "not the secret"));
    Await(*wrong);
    EXPECT_EQ(wrong->code, ErrorCode::CHECKSUM_ERROR);
    EXPECT_EQ(Server().PlayerOfDevice("device-7"), std::nullopt) << "a refused login makes no player";

    auto login = Login(DeviceLogin("device-7", Secret()));
    Await(*login);
    ASSERT_EQ(login->replies, 1) << login->text;
    const auto& reply = dynamic_cast<const SLogin&>(*login->reply);
    EXPECT_EQ(Server().PlayerOfDevice("device-7"), static_cast<int64_t>(reply.player_id()));
    EXPECT_FALSE(reply.token().empty());
    EXPECT_FALSE(reply.refresh_token().empty());
    EXPECT_EQ(reply.expire(), localserver::LocalServerState::kTokenLifetimeMs) << "a lifetime, not a time";

    // A second login from the same device must find the player made by the first, not add another.
    auto again = Login(DeviceLogin("device-7", Secret()));
    Await(*again);
    EXPECT_EQ(dynamic_cast<const SLogin&>(*again->reply).player_id(), reply.player_id());

    // SaveTokens is given an end time, while the reply holds a lifetime, so the reply's own
    // timestamp is added to it. Tokens and status are both set before the heartbeat, which stands
    // for an endpoint that needs a login.
    Account()->SaveTokens(reply.token(), reply.refresh_token(), reply.timestamp() + reply.expire());
    Account()->loginStatus = MirelSDK::LoginStatus::LOGIN;
    auto heartBeat = Send<CHeartBeat, SHeartBeat>(CHeartBeat());
    Await(*heartBeat);
    EXPECT_EQ(heartBeat->replies, 1);
}

TEST_F(LocalServerTest, ARefreshRotatesTheTokensAndTokensCanBeRefusedWith16And17) {
    // Tokens are taken straight from the server, so the refresh is tested without a device login
    // before it.
    const auto tokens = Server().IssueTokens("device-8");
    CLogin refresh;
    refresh.set_refresh_token(tokens.refreshToken);
    auto renewed = Login(refresh);
    Await(*renewed);
    ASSERT_EQ(renewed->replies, 1);
    const std::string rotated = dynamic_cast<const SLogin&>(*renewed->reply).refresh_token();
    EXPECT_NE(rotated, tokens.refreshToken);
    // The request object still holds the first refresh token, which the renewal above has already
    // used up.
    auto reused = Login(refresh);
    Await(*reused);
    EXPECT_EQ(reused->code, ErrorCode::REFRESH_TOKEN_EXPIRE_ERROR) << "the old refresh token stops working";

    // The rotated token has not been spent yet, so its refusal below comes from the revocation and
    // not from reuse.
    Server().RevokeRefreshTokens();
    refresh.set_refresh_token(rotated);
    auto refused = Login(refresh);
    Await(*refused);
    EXPECT_EQ(refused->code, ErrorCode::REFRESH_TOKEN_EXPIRE_ERROR);

    Account()->SaveTokens(tokens.token, "", tokens.expire);
    Account()->loginStatus = MirelSDK::LoginStatus::LOGIN;
    Server().ExpireAccessTokens();
    auto expired = Send<CHeartBeat, SHeartBeat>(CHeartBeat());
    Await(*expired);
    EXPECT_EQ(expired->code, ErrorCode::TOKEN_EXPIRE_ERROR);
}

TEST_F(LocalServerTest, EveryRequestIsRecordedWithItsTypeAndDecodedMessage) {
    CGetConfig request;
    request.set_route("minSupportAppVer");
    auto outcome = Send<CGetConfig, SGetConfig>(request);
    Await(*outcome);
    // The auto variable is a copy of the list, so the direct Handle call further down does not
    // alter what is checked here.
    const auto calls = Server().Requests();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].path, "/client_config");
    EXPECT_EQ(calls[0].typeName, "CGetConfig");
    ASSERT_NE(calls[0].message, nullptr);
    EXPECT_EQ(dynamic_cast<const CGetConfig&>(*calls[0].message).route(), "minSupportAppVer");
    EXPECT_FALSE(calls[0].headers.empty());

    // Handle takes path, headers and body without any transport, and the method travels in the
    // x-method header. An unsupported method and path pair is answered with 404.
    const auto unknown = Server().Handle({"/api/profile", {{"x-method", "DELETE"}}, ""});
    EXPECT_EQ(unknown.status, 404);
}

TEST_F(LocalServerTest, TheHttpHostServesThePipeline) {
    localserver::LocalServerHost host(Server());
    host.Start(0);
    UseHost(host);
    auto outcome = Send<CGetConfig, SGetConfig>(ConfigRequest());
    Await(*outcome);
    ASSERT_EQ(outcome->replies, 1) << outcome->text;
    EXPECT_EQ(dynamic_cast<const SGetConfig&>(*outcome->reply).config().json(), R"({"google":1})");
    // An empty record on the fixture's own transport proves that the reply came through the HTTP
    // host.
    EXPECT_TRUE(Transport().Requests().empty());
    host.Stop();
}

TEST_F(LocalServerTest, AFacebookAccountAndAPlayerAreBoundAtMostOnceEach) {
    // This state has its own database file, separate from the one behind Server().
    localserver::LocalServerState state(DataFolder() / "bindings.sqlite");
    const int64_t first = state.PlayerForDevice("device-a");
    const int64_t second = state.PlayerForDevice("device-b");
    const localserver::FacebookBinding account{"fb-1", "Ann", "ann@example.com"};
    const localserver::FacebookBinding other{"fb-2", "Bob", "bob@example.com"};

    EXPECT_TRUE(state.BindFacebook(first, account));
    EXPECT_FALSE(state.BindFacebook(second, account)) << "the account is bound already";
    // Refused because the first player already holds fb-1. The refusal must leave no trace, so
    // fb-2 is still unbound three lines below.
    EXPECT_FALSE(state.BindFacebook(first, other)) << "the player is bound already";
    EXPECT_EQ(state.BoundPlayer("fb-1"), first);
    EXPECT_EQ(state.FacebookOf(first)->name, "Ann");
    EXPECT_FALSE(state.BoundPlayer("fb-2"));

    // Unbinding frees the player for another account, so the same bind that was refused above now
    // succeeds.
    state.UnbindFacebook(first);
    EXPECT_TRUE(state.BindFacebook(first, other));
    EXPECT_EQ(state.BoundPlayer("fb-2"), first);
}

// A damaged state file is moved aside and a new one made, owner-only; an intact one keeps its players.
TEST_F(LocalServerTest, ADamagedStateFileIsMovedAsideAndANewOneMade) {
    const std::filesystem::path file = DataFolder() / "state.sqlite";
    // Builds a healthy file and closes it on return, since the state is local to the lambda; the
    // damage is then done to a file that is not open. The 300 values of 400 characters add up to
    // 120000 bytes, so cutting the file in half removes real content and not just slack.
    const auto fill = [&file] {
        localserver::LocalServerState state(file);
        for (int i = 0; i < 300; ++i) state.SetClientConfig("route " + std::to_string(i), std::string(400, 'c'));
        return state.PlayerForDevice("device-a");
    };
    const int64_t player = fill();
    {
        // The inner scope closes this state before the loop starts to damage the file.
        localserver::LocalServerState intact(file);
        EXPECT_EQ(intact.FindPlayerForDevice("device-a"), player);
    }
    const struct {
        const char* name;
        std::function<void()> damage;
    } cases[] = {
        {"random bytes", [&] { std::ofstream(file, std::ios::trunc) << "random bytes, not a database"; }},
        {"half a file", [&] { std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a readable file containing device-a. In the second case this
        // reopens the replacement made by the first, and adds the player again.
        fill();
        c.damage();
        // Clears the copy left by the previous case, so that the name ending in 1 is free and the
        // existence check below can only be met by this case.
        std::filesystem::remove(file.string() + ".damaged-1");
        // The capture must exist before the state is constructed, because opening the file is what
        // logs the damage.
        engine::Log::Capture log;
        localserver::LocalServerState state(file);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "local server: state.sqlite is damaged ("));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "it is kept as state.sqlite.damaged-1"));
        EXPECT_TRUE(std::filesystem::exists(file.string() + ".damaged-1"));
        // FindPlayerForDevice only looks up, whereas PlayerForDevice creates a player when there
        // is none. Using the latter here would hide the loss.
        EXPECT_FALSE(state.FindPlayerForDevice("device-a")) << "its players are gone with it";
        EXPECT_GT(state.PlayerForDevice("device-b"), 0) << "the new state serves";
        struct stat status {};
        ASSERT_EQ(stat(file.c_str(), &status), 0);
        // The mask drops the file type bits and keeps the permissions: read and write for the
        // owner, nothing for group or others.
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }
}

TEST_F(LocalServerTest, RepeatedLeadingSlashesAreFoldedBeforeTheEndpointLookUp) {
    CGetConfig request;
    request.set_route("minSupportAppVer");
    // Handle is called directly, bypassing Send, so the body has to be encoded with the server's
    // secret by hand.
    const auto body = MirelSDK::APIBody::Encode(request, false, engine::crypto::AsBytes(Secret()));
    const auto reply = Server().Handle({"//client_config", {{"x-method", "GET"}}, body.bytes});
    EXPECT_EQ(reply.status, 200);
    // The recorded path is the folded one, with a single slash.
    EXPECT_EQ(Server().Requests().back().path, "/client_config");
}

TEST_F(LocalServerTest, ReplyHeadersCarryNoTextOfTheRequest) {
    CGetConfig request;
    // A carriage return and line feed inside a header value would end it and let the rest pass as
    // a header of its own. The 4096 extra characters show that the length of the error text does
    // not follow the input either.
    request.set_route("route\r\nx-injected: 1" + std::string(4096, 'r'));
    auto outcome = Send<CGetConfig, SGetConfig>(request);
    Await(*outcome);
    EXPECT_EQ(outcome->code, ErrorCode::PARAMETER_ERROR);
    EXPECT_EQ(outcome->text.find("x-injected"), std::string::npos) << outcome->text;
    EXPECT_LT(outcome->text.size(), 100u);
}

TEST_F(LocalServerTest, OnlyARecordingServerKeepsRequestsAndBatches) {
    // Turning recording off affects only what is kept: the batch is still accepted and answered.
    Server().SetRecording(false);
    CSendEvents batch;
    batch.add_bi_events()->set_payload_type("BiEventHome");
    auto outcome = Send<CSendEvents, SSendEvents>(batch);
    Await(*outcome);
    EXPECT_EQ(outcome->replies, 1);
    EXPECT_TRUE(Server().Requests().empty());
    EXPECT_TRUE(Server().Bi().Batches().empty());
}

TEST_F(LocalServerTest, AnalyticsBatchesCarryOnlyTheTwoPayloadTypes) {
    for (const auto& [type, code] : std::vector<std::pair<std::string, ErrorCode>>{
             {"BiEventHome", ErrorCode::SUCCESS},
             {"BiEventCommon", ErrorCode::SUCCESS},
             {"CLogin", ErrorCode::PARAMETER_ERROR},
             {"", ErrorCode::PARAMETER_ERROR}}) {
        CSendEvents batch;
        // The first event is always valid, so a refusal can only come from the second one.
        batch.add_bi_events()->set_payload_type("BiEventHome");
        batch.add_bi_events()->set_payload_type(type);
        auto outcome = Send<CSendEvents, SSendEvents>(batch);
        Await(*outcome);
        EXPECT_EQ(outcome->code, code) << type;
    }
    // Four batches were sent and two accepted. A refused batch is dropped whole, its valid first
    // event included.
    EXPECT_EQ(Server().Bi().Batches().size(), 2u);
}

TEST_F(LocalServerTest, ADeviceIdNeverNamesAFacebookMadePlayer) {
    localserver::LocalServerState state(DataFolder() / "keys.sqlite");
    const int64_t facebookPlayer = state.PlayerForFacebook({"fb-9", "Ann", "ann@example.com"});
    // The device id imitates a prefixed account key. Device and Facebook keys must not share one
    // name space, or a client could reach another player's data by choosing its device id.
    EXPECT_NE(state.PlayerForDevice("facebook:fb-9"), facebookPlayer);
    EXPECT_EQ(state.PlayerForFacebook({"fb-9", "Ann", "ann@example.com"}), facebookPlayer);
}

TEST_F(LocalServerTest, AProfileVersionNeverGoesBack) {
    const auto tokens = Server().IssueTokens("device-v");
    Account()->SaveTokens(tokens.token, tokens.refreshToken, tokens.expire);
    Account()->loginStatus = MirelSDK::LoginStatus::LOGIN;
    CCreateProfile create;
    create.mutable_profile()->set_version(5);
    auto created = Send<CCreateProfile, SCreateProfile>(create);
    Await(*created);
    ASSERT_EQ(created->replies, 1);

    // The order matters: the refused update to 4 leaves the stored version at 5, so old_version 5
    // still matches when 6 is tried. After 6 is accepted it no longer would.
    for (const auto& [newVersion, code] : std::vector<std::pair<uint64_t, ErrorCode>>{
             {4, ErrorCode::PROFILE_VERSION_CONFLICTION_ERROR}, {6, ErrorCode::SUCCESS}}) {
        CUpdateProfile update;
        update.set_old_version(5);
        update.mutable_profile()->set_version(newVersion);
        auto outcome = Send<CUpdateProfile, SUpdateProfile>(update);
        Await(*outcome);
        EXPECT_EQ(outcome->code, code) << newVersion;
    }
}

TEST(ServerOptionsTest, ReadsThePortAndDatabaseAndRefusesBadValues) {
    // Parse reports failure through its error text, and an empty text means the options can be
    // used.
    const auto read = localserver::ServerOptions::Parse({"--port", "9000", "--db", "/tmp/s.sqlite"});
    EXPECT_TRUE(read.error.empty());
    EXPECT_EQ(read.options.port, 9000);
    EXPECT_EQ(read.options.database, "/tmp/s.sqlite");
    for (const auto& [arguments, error] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--port", "abc"}, "--port needs a port number from 0 to 65535, not abc"},
             {{"--port", "70000"}, "--port needs a port number from 0 to 65535, not 70000"},
             {{"--port"}, "--port needs a value"},
             {{"--verbose", "1"}, "unknown argument: --verbose"}}) {
        EXPECT_EQ(localserver::ServerOptions::Parse(arguments).error, error);
    }
}

TEST_F(LocalServerTest, TheHttpHostServesDesignPicturesUntilOneIsSwitchedMissing) {
    localserver::LocalServerHost host(Server());
    host.Start(0);
    // The picture addresses contain the host's address, so this is set after Start, when the port
    // is known.
    Server().SetPictureHost(host.Url());
    const std::string address = Server().Pictures().AddressOf("design-1");
    EXPECT_EQ(address, host.Url() + "/room_img/design-1.jpg");
    httplib::Client client(host.Url());
    const auto served = client.Get("/room_img/design-1.jpg");
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    engine::Texture2D picture(1, 1);
    EXPECT_TRUE(picture.LoadImage({served->body.begin(), served->body.end()})) << "a JPEG picture";

    // Missing pictures are keyed by full address, while the client below asks by path. Only
    // design-1 is affected: design-2 is still served, and a name that is not a picture gets 404
    // regardless.
    Server().Pictures().SetMissing(address, true);
    EXPECT_EQ(client.Get("/room_img/design-1.jpg")->status, 404);
    EXPECT_EQ(client.Get("/room_img/design-2.jpg")->status, 200);
    EXPECT_EQ(client.Get("/room_img/notes.txt")->status, 404);
    Server().Pictures().SetMissing(address, false);
    EXPECT_EQ(client.Get("/room_img/design-1.jpg")->status, 200);
    host.Stop();
}

TEST_F(LocalServerTest, TheHttpHostRecordsTheResourceSidesGetsAndAnswersAScriptedStatusUntilCleared) {
    const std::string path = "/roomres/android/Version.1.txt";
    engine::FileBytes::Write(DataFolder() / "release/android/Version.1.txt",
                             engine::crypto::AsBytes("release"));
    localserver::LocalServerHost host(Server());
    // The prefix is replaced by the folder, so /roomres/android/Version.1.txt is read from
    // release/android/Version.1.txt.
    host.ServeFolder("/roomres", DataFolder() / "release");
    host.Start(0);
    httplib::Client client(host.Url());
    EXPECT_EQ(client.Get(path)->body, "release");
    // A scripted status stays in force until cleared, for GET and HEAD alike, unlike a reply
    // script with a limited number of times.
    Server().ScriptResource(path, 404);
    EXPECT_EQ(client.Get(path)->status, 404);
    EXPECT_EQ(client.Head(path)->status, 404);
    Server().ScriptResource("/room_img/design-1.jpg", 503);
    EXPECT_EQ(client.Get("/room_img/design-1.jpg")->status, 503) << "the design pictures pass the same gate";
    Server().ClearResourceScript(path);
    Server().ClearResourceScript("/room_img/design-1.jpg");
    EXPECT_EQ(client.Get(path)->body, "release");
    EXPECT_EQ(client.Get("/room_img/design-1.jpg")->status, 200);
    using Call = localserver::ResourceCall;
    // The six calls are listed in the order they were made, so adding or moving a request above
    // means changing this list too.
    EXPECT_THAT(Server().ResourceRequests(),
                ::testing::ElementsAre(Call{"GET", path}, Call{"GET", path}, Call{"HEAD", path},
                                       Call{"GET", "/room_img/design-1.jpg"}, Call{"GET", path},
                                       Call{"GET", "/room_img/design-1.jpg"}))
        << "refused ones included";
    EXPECT_TRUE(Server().Requests().empty()) << "apart from the game requests";
    host.Stop();
}

TEST_F(LocalServerTest, TheHttpHostDropsAScriptedConnectionOnceAndHoldsRepliesOnTheGivenClock) {
    localserver::LocalServerHost host(Server());
    host.Start(0);
    UseHost(host);
    const CGetConfig request = ConfigRequest();

    localserver::ReplyScript drop;
    drop.dropConnection = true;
    // Limits the script to one request, so the next identical one is answered normally.
    drop.times = 1;
    Server().Script("CGetConfig", drop);
    auto dropped = Send<CGetConfig, SGetConfig>(request);
    Await(*dropped);
    EXPECT_EQ(dropped->errors, 1) << "the connection closed before the reply";
    auto served = Send<CGetConfig, SGetConfig>(request);
    Await(*served);
    EXPECT_EQ(served->replies, 1) << "the script answered one request only";

    // The clock is shared with the lambda, which keeps it alive for as long as the host holds the
    // function, and atomic because the host may read it from another thread.
    auto now = std::make_shared<std::atomic<int64_t>>(0);
    host.DelayReplies(std::chrono::milliseconds(200), [now] {
        return std::chrono::system_clock::time_point(std::chrono::milliseconds(now->load()));
    });
    auto held = Send<CGetConfig, SGetConfig>(request);
    // This wait also gives the request time to reach the host while the clock is at 0, which makes
    // the reply due at 200: still held at 199, released at 200.
    EXPECT_FALSE(RunUntil([&] { return held->Total() > 0; }, 6)) << "the clock has not moved";
    now->store(199);
    EXPECT_FALSE(RunUntil([&] { return held->Total() > 0; }, 3));
    now->store(200);
    Await(*held);
    EXPECT_EQ(held->replies, 1);
    // The dropped, the served and the held request all count, so a dropped connection is recorded
    // as well.
    EXPECT_EQ(Server().RequestsOf("CGetConfig").size(), 3u);
    host.Stop();
}

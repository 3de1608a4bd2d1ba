/*
 * Drives the Facebook login plug-in over a local client whose answers the tests script, and
 * compares what the plug-in raises with what it asked of the client. Requests go from the plug-in
 * to the client, which records them by name and arguments; results come back through the
 * dispatcher into one vector per operation. Library answers need a stepped frame, while a login
 * from a reusable token and a logout end inside the call, so where a test steps frames is part of
 * what it checks. A last test exercises the dispatcher alone, with a second thread subscribing
 * during a raise.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/account/Constants.h"
#include "net/account/FacebookSDKPlugin.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Time.h"
#include "platform/services/FacebookLocalClient.h"
#include "support/EngineFixture.h"

namespace {

using namespace Mirelkit;
using Names = std::vector<std::string>;

// One raised end of an operation.
struct Raised {
    std::string pluginId;
    // Empty when the event carried no user, as after a logout; a failed login can still carry the
    // earlier one.
    std::optional<UserInfo> user;
    SDKError error;
};

// The plug-in over a local client, with every dispatcher event recorded.
class FacebookSDKPluginTest : public EngineFixture {
protected:
    // Subscribes before Initialize, so nothing raised from that point on is missed. Each test
    // therefore begins with a plug-in whose library start is already requested but not yet
    // answered.
    FacebookSDKPluginTest() {
        const auto record = [](std::vector<Raised>& into) {
            return [&into](const std::string& id, const std::optional<UserInfo>& user,
                           const std::optional<SDKError>& error) {
                // An absent error is stored as a default SDKError, so each record has an error to
                // compare; a test cannot tell an absent error from a default one.
                into.push_back({id, user, error.value_or(SDKError{})});
            };
        };
        dispatcher->onLoginOver.Add(record(logins));
        dispatcher->onLogoutOver.Add(record(logouts));
        dispatcher->onRefreshUserInfoOver.Add(record(refreshes));
        plugin->Initialize();
    }

    // A token of the account valid for another hour.
    engine::FacebookAccessToken Token(std::vector<std::string> permissions) const {
        // The user id is that of the client's own account and the expiry lies an hour ahead, so
        // the granted permissions alone decide whether a login can reuse the token.
        return {"scripted-token", client->GetAccount().id, std::move(permissions),
                engine::Clock::UtcNow() + std::chrono::hours(1)};
    }

    // Uses EXPECT throughout, so one mismatch still reports the other values. The caller must
    // first assert that the record exists.
    static void ExpectError(const Raised& raised, int err, int channelErrno, const std::string& errmsg) {
        EXPECT_EQ(raised.pluginId, "FaceBook");
        EXPECT_EQ(raised.error.err, err);
        EXPECT_EQ(raised.error.channelErrno, channelErrno);
        EXPECT_EQ(raised.error.errmsg, errmsg);
    }

    std::shared_ptr<engine::FacebookLocalClient> client = std::make_shared<engine::FacebookLocalClient>();
    std::shared_ptr<UserLoginDispatcher> dispatcher = std::make_shared<UserLoginDispatcher>();
    // Declared after client and dispatcher because its initializer reads both. They are shared, so
    // a test can go on scripting the client the plug-in holds.
    std::shared_ptr<FacebookSDKPlugin> plugin = std::make_shared<FacebookSDKPlugin>(dispatcher, client);
    std::vector<Raised> logins;
    std::vector<Raised> logouts;
    std::vector<Raised> refreshes;
};

TEST_F(FacebookSDKPluginTest, StartsTheLibraryAndActivatesTheAppOnceItIsUp) {
    EXPECT_EQ(plugin->m_PluginDefine.m_PluginName, "FaceBook");
    EXPECT_EQ(plugin->m_PluginDefine.m_PluginVersion, "1.0");
    EXPECT_TRUE(CapturedLog().Contains("FacebookSDKPlugin.Initialize ----> the fb appId is 100000000000000"));
    // The library reports its start in a later frame; ActivateApp follows that answer rather than
    // Initialize itself.
    Frames(1);
    EXPECT_EQ(client->CallNames(), (Names{"Init", "ActivateApp"}));

    // A second plug-in finds the client already started: it sends no second Init and activates the
    // app at once, without a frame.
    auto again = std::make_shared<FacebookSDKPlugin>(dispatcher, client);
    again->Initialize();
    EXPECT_EQ(client->CallNames(), (Names{"Init", "ActivateApp", "ActivateApp"}));

    // Needs a client of its own, since the shared one is already up and would never be asked to
    // start.
    auto failing = std::make_shared<engine::FacebookLocalClient>();
    failing->SetInitSucceeds(false);
    auto unstarted = std::make_shared<FacebookSDKPlugin>(dispatcher, failing);
    unstarted->Initialize();
    Frames(1);
    EXPECT_TRUE(CapturedLog().Contains("FacebookSDKPlugin ----> Failed to Initialize Facebook SDK"));
}

TEST_F(FacebookSDKPluginTest, AValidTokenGrantingEverythingLogsInWithoutTheLibrary) {
    client->SetToken(Token({"public_profile", "email"}));
    // Drops the Init recorded by the fixture, so the empty call list below speaks of Login alone.
    client->ClearCalls();

    plugin->Login({Constants::kUserPermissionBasicInfo});

    EXPECT_TRUE(client->Calls().empty());
    // No frame was stepped: the event is raised before Login returns. The name is still empty,
    // because the token carries none and only a refresh fetches it.
    ASSERT_EQ(logins.size(), 1u);
    ExpectError(logins[0], 0, 0, "");
    ASSERT_TRUE(logins[0].user);
    EXPECT_EQ(logins[0].user->userName, "");
    EXPECT_EQ(logins[0].user->userToken, "scripted-token");
    EXPECT_EQ(logins[0].user->status, Constants::kLoginStatusUserLogin);
}

TEST_F(FacebookSDKPluginTest, AMissingPermissionIsNamedAndTheLibraryLogsInForReading) {
    client->SetToken(Token({"public_profile", "email"}));
    client->ClearCalls();

    plugin->Login({Constants::kUserPermissionBasicInfo, Constants::kUserPermissionFriendList});

    // Counts lines instead of using Contains, so a permission named twice would fail as well.
    int named = 0;
    for (const engine::Log::Line& line : CapturedLog().Lines())
        named +=
            line.text.find("FacebookSDKPlugin.Login ----> permission user_friends requested is not exists") !=
            std::string::npos;
    EXPECT_EQ(named, 1);
    ASSERT_EQ(client->CallNames(), Names{"LogIn"});
    // The library is asked for the full list, including the two permissions already granted, not
    // just for user_friends.
    EXPECT_EQ(client->Calls()[0].arguments, (Names{"public_profile", "email", "user_friends"}));
    Frames(1);
    ASSERT_EQ(logins.size(), 1u);
    ExpectError(logins[0], 0, 0, "");
}

TEST_F(FacebookSDKPluginTest, PublishPermissionsAskForAPublishLoginAndAnExpiredTokenIsNotReused) {
    // Grants all that the first login wants but ran out a second ago, so expiry alone sends that
    // login to the library.
    client->SetToken(
        {"old", "1", {"public_profile", "email"}, engine::Clock::UtcNow() - std::chrono::seconds(1)});
    client->ClearCalls();

    plugin->Login({Constants::kUserPermissionBasicInfo});
    plugin->Login({Constants::kUserPermissionPublish});

    EXPECT_EQ(client->CallNames(), (Names{"LogIn", "LogInWithPublish"}));
    EXPECT_EQ(client->Calls()[1].arguments, Names{"publish_actions"});
}

TEST_F(FacebookSDKPluginTest, FailedLoginsKeepTheEarlierUser) {
    plugin->Login({Constants::kUserPermissionBasicInfo});
    Frames(1);
    // Goes to the client, not the plug-in: the token is gone, so the next logins must ask the
    // library, while the plug-in still holds its user.
    client->LogOut();

    client->SetLoginAnswer(engine::FacebookLocalClient::LoginAnswer::Cancel);
    plugin->Login({Constants::kUserPermissionBasicInfo});
    Frames(1);
    client->SetLoginAnswer(engine::FacebookLocalClient::LoginAnswer::Fail, "network down");
    plugin->Login({Constants::kUserPermissionBasicInfo});
    Frames(1);

    ASSERT_EQ(logins.size(), 3u);
    // A cancel gives 3 with a fixed text and channel number 0; a failure gives 8 with channel
    // number -1 and the library's own text.
    ExpectError(logins[1], 3, 0, "user canceled");
    ExpectError(logins[2], 8, -1, "network down");
    ASSERT_TRUE(logins[2].user);
    EXPECT_EQ(logins[2].user->userId, client->GetAccount().id);
}

TEST_F(FacebookSDKPluginTest, RefreshNeedsALoginAndThenFillsNameAndEmail) {
    client->SetToken(Token({"public_profile"}));
    // The client holds a valid token, yet the plug-in has not logged in, so the refresh ends with
    // 10.
    plugin->RefreshUserInfo();
    Frames(1);
    ASSERT_EQ(refreshes.size(), 1u);
    ExpectError(refreshes[0], 10, 0, "should login first");

    plugin->Login({Constants::kUserPermissionBasicInfo});
    Frames(1);
    plugin->RefreshUserInfo();
    Frames(1);

    EXPECT_EQ(client->Calls().back().arguments, (Names{"/me?fields=name,id,email,picture", "GET"}));
    ASSERT_EQ(refreshes.size(), 2u);
    ExpectError(refreshes[1], 0, 0, "");
    ASSERT_TRUE(refreshes[1].user);
    EXPECT_EQ(refreshes[1].user->userName, "Local Player");
    EXPECT_EQ(refreshes[1].user->email, "local.player@example.com");

    // Each refresh takes the reply scripted when it is called, so both can wait for the same frame
    // and still answer in call order: first the cancel, then the failure.
    client->SetGraphReply(FacebookSDKPlugin::kMeQuery, {"", "", true});
    plugin->RefreshUserInfo();
    client->SetGraphReply(FacebookSDKPlugin::kMeQuery, {"graph down", ""});
    plugin->RefreshUserInfo();
    Frames(1);
    ASSERT_EQ(refreshes.size(), 4u);
    ExpectError(refreshes[2], 3, 0, "canceled");
    ExpectError(refreshes[3], 8, -1, "graph down");
}

TEST_F(FacebookSDKPluginTest, LogoutClearsTheUserAndAlwaysSucceeds) {
    EXPECT_EQ(plugin->GetUserLoginStatus(), Constants::kLoginStatusUnknown);
    plugin->Login({Constants::kUserPermissionBasicInfo});
    Frames(1);
    EXPECT_TRUE(plugin->CheckLoggedIn());
    EXPECT_FALSE(CapturedLog().Contains("local-facebook-token"));

    // The library's error is not passed on: the logout event still reports 0 and carries no user.
    client->SetLogOutError("cannot log out");
    plugin->Logout();

    ASSERT_EQ(logouts.size(), 1u);
    ExpectError(logouts[0], 0, 0, "");
    EXPECT_FALSE(logouts[0].user);
    EXPECT_FALSE(plugin->CheckLoggedIn());
    EXPECT_EQ(plugin->GetUserLoginStatus(), Constants::kLoginStatusUnknown);
}

TEST_F(FacebookSDKPluginTest, OnlyInterstitialAndRewardedAdEventsBecomeAppEvents) {
    plugin->LogAdEvent(AD_Type::Banner, AD_Event_Type::Impression);
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Warning, "Ad Type Not Supported"));
    EXPECT_TRUE(client->AppEvents().empty());

    plugin->LogAdEvent(AD_Type::RewardVideo, AD_Event_Type::Click);
    plugin->LogAdEvent(AD_Type::Interstitial, AD_Event_Type::Impression);

    ASSERT_EQ(client->AppEvents().size(), 2u);
    EXPECT_EQ(client->AppEvents()[0].name, "AdClick");
    EXPECT_EQ(client->AppEvents()[0].value, 1.0f);
    EXPECT_EQ(client->AppEvents()[0].parameters,
              (std::map<std::string, std::string>{{"ad_type", "Rewarded"}}));
    EXPECT_EQ(client->AppEvents()[1].name, "AdImpression");
    EXPECT_EQ(client->AppEvents()[1].parameters.at("ad_type"), "Interstitial");
}

TEST_F(FacebookSDKPluginTest, HidingTheGameStopsTimeAndShowingItRestoresTheScale) {
    // A scale other than 1 shows that the earlier value is remembered, not merely reset.
    engine::Time::setTimeScale(0.5f);
    client->RaiseHideGame(false);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    client->RaiseHideGame(true);
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    // The time scale is global, so it is put back for the tests that follow.
    engine::Time::setTimeScale(1.0f);
}

TEST_F(FacebookSDKPluginTest, PermissionNumbersDecodeInTheirOrder) {
    EXPECT_EQ(FacebookSDKPlugin::decodePermission({4, 1, 3, 2}),
              (Names{"public_profile", "email", "publish_actions", "user_friends"}));
    // 1 yields no name, so the four names above come from three numbers; basic info is the one
    // that gives two.
    EXPECT_TRUE(FacebookSDKPlugin::decodePermission({1}).empty());
}

TEST(UserLoginDispatcherTest, SubscribersMayChangeFromOtherThreadsWhileARaiseRuns) {
    UserLoginDispatcher dispatcher;
    int calls = 0;
    dispatcher.ProcessLoginOver("FaceBook", std::nullopt, SDKError{});
    const engine::EventToken token = dispatcher.onLoginOver.Add([&](const auto&, const auto&, const auto&) {
        ++calls;
        // The join makes this a deadlock test: if the raise held the dispatcher's lock while
        // calling subscribers, Add would wait for the raise and the raise for this thread. It also
        // keeps the two threads from touching calls at the same time.
        std::thread([&dispatcher, &calls] {
            dispatcher.onLoginOver.Add([&calls](const auto&, const auto&, const auto&) { calls += 100; });
        }).join();
    });
    dispatcher.ProcessLoginOver("FaceBook", std::nullopt, SDKError{});
    EXPECT_EQ(calls, 1) << "the raise ran over its snapshot";
    // With the first subscriber gone, only the one added by the thread runs, giving 1 + 100 = 101;
    // had it stayed, the sum would be 102.
    dispatcher.onLoginOver.Remove(token);
    dispatcher.ProcessLoginOver("FaceBook", std::nullopt, SDKError{});
    EXPECT_EQ(calls, 101);
}

}  // namespace

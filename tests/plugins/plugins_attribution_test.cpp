/*
 * Runs the attribution plug-in against a local client that records what it is sent and lets a test
 * fire the library's callbacks by hand. The fixture writes a configuration, loads it through a
 * plug-in manager and starts the plug-in; tests then track events or fire callbacks and read the
 * client, the plug-in and the captured log. Tests that fire callbacks run a frame before checking
 * the outcome. Some tests also hand the plug-in to the process-wide SDK object and must detach it
 * again at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PluginConfigFixture.h"
#include "assets/settings/ChangeableConfig.h"
#include "net/account/SDK.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageManager.h"
#include "platform/services/AttributionLocalClient.h"
#include "platform/services/LocalRemoteConfig.h"
#include "plugins/attribution/AttributionPlugin.h"
#include "plugins/config/ServicesConfigInfo.h"
#include "support/SourceDir.h"

namespace {

using namespace Mirelkit;
using Parameters = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kPurchaseInfo =
    R"({"price":0.99,"currency":"USD","transactionId":"t1","isTest":false,"productId":"p"})";

// The plug-in started from a configuration with a purchase and a level event and one tracker, with the
// shipped agent template among the built-in resources.
class AttributionTest : public PluginConfigFixture {
protected:
    // The order matters: the agent template and the records must be on disk before the manager is
    // built, because the manager reads the configuration in its constructor, and the plug-in looks
    // up its record there when it is initialized. The client already exists here, since default
    // member initializers run before the constructor body.
    AttributionTest() {
        std::filesystem::create_directories(BuiltinFolder() / "Attribution");
        std::filesystem::copy_file(SourceDir() / "content/builtin/Attribution/AttributionAgent.json",
                                   BuiltinFolder() / "Attribution/AttributionAgent.json");
        auto record = std::make_shared<AttributionConfigInfo>();
        record->appToken = "app-token";
        record->events = {{"purchase", "purchase-token"}, {"level", "level-token"}};
        record->trackers = {{"Invite", "invite-tracker"}};
        SaveRecords(record);
        plugins = std::make_unique<PluginsInfoManager>();
        plugin = std::make_shared<AttributionPlugin>(*plugins, clientHeld, "https://tracker.test/");
        plugin->Initialize();
    }

    bool Logged(const std::string& text) { return CapturedLog().Contains(text); }

    // Members are initialized in declaration order, so clientHeld must come before the reference
    // bound to it. Destruction runs the other way, so the fixture lets go of the plug-in before
    // the manager it was constructed with.
    std::shared_ptr<engine::AttributionLocalClient> clientHeld = std::make_shared<engine::AttributionLocalClient>();
    engine::AttributionLocalClient& client = *clientHeld;
    std::unique_ptr<PluginsInfoManager> plugins;
    std::shared_ptr<AttributionPlugin> plugin;
};

TEST_F(AttributionTest, StartsTheLibraryWithTheAppTokenItsSettingsAndANamedAgent) {
    ASSERT_TRUE(client.StartedConfig());
    const engine::AttributionConfig& config = *client.StartedConfig();
    EXPECT_EQ(config.appToken, "app-token");
    EXPECT_EQ(config.environment, engine::AttributionEnvironment::Production);
    EXPECT_EQ(config.logLevel, engine::AttributionLogLevel::Info);
    // The fixture's record sets just the token, events and trackers, so the settings checked here
    // hold without the test choosing them.
    EXPECT_FALSE(config.sendInBackground);
    EXPECT_TRUE(config.eventBufferingEnabled);
    EXPECT_TRUE(config.launchDeferredDeeplink);
    EXPECT_EQ(config.delayStartSeconds, 10);
    EXPECT_EQ(plugin->m_PluginDefine.m_PluginParam, "app-token");
    EXPECT_EQ(plugin->m_PluginDefine.m_PluginName, "Attribution");
    EXPECT_EQ(plugin->m_PluginDefine.m_PluginVersion, "1.0");
    ASSERT_TRUE(plugin->m_Agent);
    EXPECT_EQ(plugin->m_Agent->Name(), "AttributionAgent");
    EXPECT_TRUE(plugin->m_Agent->KeptAcrossLoads());
    // The token goes to the library but must stay out of the log.
    EXPECT_FALSE(Logged("app-token"));
}

// The purchase information is used twice: price, currency and transaction id fill the event's own
// fields, and all five members also go out as partner parameters. Those are text in the order of
// the JSON, so the number 0.99 becomes "0.99" and the boolean becomes "false".
TEST_F(AttributionTest, ARealPurchaseSendsRevenueTransactionAndEveryMemberInOrder) {
    plugin->TrackEvent("purchase", 0, kPurchaseInfo);

    ASSERT_EQ(client.Events().size(), 1u);
    const engine::AttributionEvent& event = client.Events()[0];
    EXPECT_EQ(event.eventToken, "purchase-token");
    ASSERT_TRUE(event.revenue);
    EXPECT_DOUBLE_EQ(event.revenue->amount, 0.99);
    EXPECT_EQ(event.revenue->currency, "USD");
    EXPECT_EQ(event.transactionId, "t1");
    EXPECT_EQ(event.partnerParameters, (Parameters{{"price", "0.99"},
                                                   {"currency", "USD"},
                                                   {"transactionId", "t1"},
                                                   {"isTest", "false"},
                                                   {"productId", "p"}}));
}

// The same purchase with isTest true is still sent with its five partner parameters, but with no
// revenue and no transaction id, so it does not count as income.
TEST_F(AttributionTest, ATestPurchaseGoesWithoutRevenueOrTransaction) {
    plugin->TrackEvent(
        "purchase", 0,
        R"({"price":0.99,"currency":"USD","transactionId":"t1","isTest":true,"productId":"p"})");

    ASSERT_EQ(client.Events().size(), 1u);
    EXPECT_FALSE(client.Events()[0].revenue);
    EXPECT_FALSE(client.Events()[0].transactionId);
    EXPECT_EQ(client.Events()[0].partnerParameters.size(), 5u);
}

TEST_F(AttributionTest, AnOtherEventSendsItsMembersOnly) {
    plugin->TrackEvent("level", 0, R"({"level":3})");

    ASSERT_EQ(client.Events().size(), 1u);
    EXPECT_EQ(client.Events()[0].eventToken, "level-token");
    EXPECT_EQ(client.Events()[0].partnerParameters, (Parameters{{"level", "3"}}));
    EXPECT_FALSE(client.Events()[0].revenue);
}

// Four ways to be malformed: no price, an array instead of an object, text that is not JSON, and a
// price that is not a number. An event is sent whole or not at all, so none of them may leave a
// partly filled one behind.
TEST_F(AttributionTest, MalformedInformationLogsBothWarningsAndSendsNothing) {
    for (const char* info : {R"({"currency":"USD","transactionId":"t1","isTest":false})", "[1,2]", "not json",
                             R"({"price":"cheap","currency":"USD","transactionId":"t1","isTest":false})"}) {
        SCOPED_TRACE(info);
        // Without this, warnings from the previous input would satisfy the checks for the next
        // one.
        CapturedLog().Clear();
        plugin->TrackEvent("purchase", 0, info);
        EXPECT_TRUE(Logged("Attributionsend event invalid json"));
        EXPECT_TRUE(Logged("Error is "));
    }
    EXPECT_TRUE(client.Events().empty());
}

TEST_F(AttributionTest, AnUnknownEventIsWarnedAndNotSent) {
    // The information is a valid empty object, so the event name alone causes the refusal.
    plugin->TrackEvent("unknown", 0, "{}");

    EXPECT_TRUE(Logged("config not contain the event : unknown"));
    EXPECT_TRUE(client.Events().empty());
}

TEST_F(AttributionTest, OnlyAnInviteTrackerWithAClickLabelSetsTheInviteCode) {
    const auto attribute = [this](const char* tracker, const char* label) {
        engine::AttributionInfo info;
        info.trackerName = tracker;
        info.clickLabel = label;
        client.FireAttributionChanged(info);
        // The result is checked after a frame has run; the test does not rely on the callback
        // having taken effect as soon as it is fired.
        Frames(1);
    };
    attribute("Invite", "abc");
    EXPECT_EQ(plugin->GetInviteCode(), "abc");
    EXPECT_TRUE(Logged("Attribution changed!"));
    EXPECT_TRUE(Logged("Click label: abc"));

    // The tracker name is compared with its case, so "invite" is not the invite tracker, and an
    // empty label does not erase a code already held. One check after both calls covers the two
    // cases.
    attribute("invite", "xyz");
    attribute("Invite", "");
    EXPECT_EQ(plugin->GetInviteCode(), "abc");

    // A later valid attribution replaces the code: "abc" becomes "def".
    attribute("Invite", "def");
    EXPECT_EQ(plugin->GetInviteCode(), "def");
}

TEST_F(AttributionTest, TheLibraryCallbacksLogWhatTheyAreGiven) {
    engine::AttributionEventReport failed;
    failed.message = "m";
    failed.eventToken = "e";
    failed.willRetry = true;
    client.FireEventFailed(failed);
    engine::AttributionSessionReport session;
    session.adid = "a";
    client.FireSessionTracked(session);
    // A deep link may be reported without an address; the callback has to log that instead of
    // reading the empty optional.
    client.FireDeferredDeeplink(std::nullopt);
    Frames(1);

    for (const char* line : {"Event tracking failed!", "Message: m", "EventToken: e", "WillRetry: True",
                             "Session tracked successfully!", "Adid: a", "Deferred deeplink reported!",
                             "Deeplink URL is null!"}) {
        EXPECT_TRUE(Logged(line)) << line;
    }
}

TEST_F(AttributionTest, TrackerLinksAndTheAttributionId) {
    EXPECT_EQ(plugin->GetTrackerUrl("Invite"), "https://tracker.test/invite-tracker");
    // A name with no configured tracker adds an empty token, which leaves the bare base address
    // rather than an empty string.
    EXPECT_EQ(plugin->GetTrackerUrl("Other"), "https://tracker.test/");

    // The id is empty until the client has one, and the plug-in picks up an id that arrives after
    // it was started.
    EXPECT_EQ(plugin->GetTrackeeID(), "");
    client.SetAdid("adid-1");
    EXPECT_EQ(plugin->GetTrackeeID(), "adid-1");
}

TEST_F(AttributionTest, TheRemoteConfigurationsAbTestGroupsReachThePublishedService) {
    auto remote = std::make_shared<engine::LocalRemoteConfig>();
    remote->SetInitialized(true);
    // The group's value is what reaches the library, as the session parameter "abtests" with "g1";
    // the key "group" does not appear there.
    remote->SetServerValue("group", "g1");
    engine::RemoteConfig::SetCurrent(remote);
    // Has to be set before the fetch, whose result travels through the published service to this
    // plug-in's client.
    SDK::GetInstance().dataProvider = plugin;

    const auto fetch = ChangeableConfig::Instance().FetchDataAsync();
    ASSERT_TRUE(fetch);
    fetch->Wait();
    Frames(1);

    EXPECT_EQ(client.SessionParameters(), (Parameters{{"abtests", "g1"}}));
    // These are process-wide and outlive the fixture, so they are reset to keep later tests from
    // meeting this test's plug-in and remote configuration.
    SDK::GetInstance().dataProvider = nullptr;
    ChangeableConfig::SetPartnerParameterSetter(nullptr);
    engine::RemoteConfig::SetCurrent(nullptr);
}

TEST_F(AttributionTest, AfterALoginTheAccountRecordTakesTheIdAndInviteCodeOnce) {
    client.SetAdid("adid-1");
    engine::AttributionInfo invite;
    invite.trackerName = "Invite";
    invite.clickLabel = "abc";
    client.FireAttributionChanged(invite);
    Frames(1);
    SDK::GetInstance().dataProvider = plugin;
    auto common = std::make_shared<MirelSDK::StorageCommon>();
    // The test keeps its own pointer to the record it registers, so it can read back what the
    // manager writes into it.
    MirelSDK::Manager<MirelSDK::StorageManager>::Instance()->Init({common});

    MirelSDK::Manager<MirelSDK::StorageManager>::Instance()->UpdateStorageCommon();
    // Both sources change between the two updates. The record must still hold "adid-1" and "abc"
    // afterwards, so values already filled in are not overwritten.
    client.SetAdid("adid-2");
    invite.clickLabel = "def";
    client.FireAttributionChanged(invite);
    Frames(1);
    MirelSDK::Manager<MirelSDK::StorageManager>::Instance()->UpdateStorageCommon();

    EXPECT_EQ(common->AdjustId(), "adid-1");
    EXPECT_EQ(common->InviteCode(), "abc");
    SDK::GetInstance().dataProvider = nullptr;
}

TEST_F(AttributionTest, AMissingRecordFailsTheStart) {
    // The fixture's plug-in has already started, so this test needs its own manager and plug-in.
    // The manager is built after the save and therefore finds a Services record but none for
    // Attribution.
    SaveRecords(std::make_shared<ServicesConfigInfo>());
    PluginsInfoManager empty;
    AttributionPlugin bare(empty, clientHeld, "");
    EXPECT_THROW(bare.Initialize(), std::runtime_error);
}

}  // namespace

/*
 * Tests the services plug-in and the deep-link plug-in against local platform services. For the
 * services plug-in the availability check is held back, so a test decides when it ends and with
 * which status, and then runs a frame for the main thread to act on it. Analytics events, crash
 * reporting, remote configuration and notifications are all expected to depend on that result. The
 * deep-link tests open links directly and watch the events raised and the query stored in the
 * preferences. Both plug-ins report through the global event manager, so listeners have to be
 * removed before they go out of scope.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/events/EventManager.h"
#include "framework/events/sdkevents/DeepLinkEvent.h"
#include "framework/events/sdkevents/PushInstanceIdReceived.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/LocalAppServices.h"
#include "platform/services/LocalDeepLinks.h"
#include "platform/services/LocalRemoteConfig.h"
#include "plugins/deeplink/DeepLinkPlugin.h"
#include "plugins/services/CrashReportingInit.h"
#include "plugins/services/ServicesPlugin.h"
#include "plugins/services/ServicesState.h"
#include "support/SettingsFixture.h"

namespace {

using namespace Mirelkit;
using MirelSDK::SDKEvents::DeepLinkEvent;

// The deep-link events raised while the test runs, as "route|title".
class DeepLinkEvents {
public:
    DeepLinkEvents() {
        // The callback holds this object by pointer, so the object must stay where it was made.
        // The handler is kept because Unsubscribe needs it.
        handler = MirelSDK::EventManager::Instance().Subscribe<DeepLinkEvent>(
            std::function<void(const DeepLinkEvent&)>([this](const DeepLinkEvent& event) {
                // A missing field is shown as "-", so a link with a route but no title gives
                // "shop|-" and differs from one with an empty title.
                seen.push_back(event.route.value_or("-") + "|" + event.title.value_or("-"));
            }));
    }
    ~DeepLinkEvents() { MirelSDK::EventManager::Instance().Unsubscribe<DeepLinkEvent>(handler); }

    std::vector<std::string> seen;

private:
    std::shared_ptr<MirelSDK::IEventHandler<DeepLinkEvent>> handler;
};

// A local remote configuration that counts the fetches asked of it.
class CountingRemoteConfig : public engine::LocalRemoteConfig {
public:
    std::shared_ptr<engine::RemoteConfigFetchTask> FetchAsync(std::chrono::seconds cacheExpiration) override {
        ++fetches;
        return LocalRemoteConfig::FetchAsync(cacheExpiration);
    }

    // Atomic, so the count holds whichever thread asks for the fetch.
    std::atomic<int> fetches{0};
};

// The plug-in over a local library whose checks are held until a test releases them, with a local
// remote configuration and the crash reporter not started.
class ServicesTest : public SettingsFixture {
protected:
    ServicesTest() {
        engine::RemoteConfig::SetCurrent(remote);
        engine::CrashReporter::Current().Reset();
        // Checks are held before Initialize, otherwise the check it starts could end before the
        // test has looked at the waiting state.
        services->HoldChecks();
        plugin.Initialize();
        Frames(1);
    }
    ~ServicesTest() override {
        // A test may end with its check still held. It is released and waited for first, so that
        // no worker is still running when the global services are reset and the members destroyed.
        services->ReleaseChecks();
        services->WaitForChecks();
        engine::CrashReporter::Current().Reset();
        engine::RemoteConfig::SetCurrent(nullptr);
    }

    // Ends the held check with `status` on its worker, then lets the main thread take it up.
    void EndCheck(engine::DependencyStatus status) {
        // The status is set before the release, so the check cannot end with an older one. Waiting
        // before the frame makes sure that the result is there for the main thread to find.
        services->SetDependencyStatus(status);
        services->ReleaseChecks();
        services->WaitForChecks();
        Frames(1);
    }

    std::shared_ptr<CountingRemoteConfig> remote = std::make_shared<CountingRemoteConfig>();
    std::shared_ptr<engine::LocalAppServices> services = std::make_shared<engine::LocalAppServices>();
    // Declared after services, which it is built from, as members are initialised in order of
    // declaration.
    ServicesPlugin plugin{services};
};

TEST_F(ServicesTest, StartsTheKeptInitialiser) {
    const engine::Ref<engine::SceneObject> initializer =
        engine::SceneObject::Find("CrashReportingInitializer");
    ASSERT_TRUE(initializer);
    EXPECT_TRUE(initializer->KeptAcrossLoads());
    EXPECT_TRUE(initializer->GetComponent<CrashReportingInit>());
    EXPECT_EQ(plugin.GetTrackeeID(), "services");
}

TEST_F(ServicesTest, EventsWaitForAnAvailableCheckThenCarryTheirParameter) {
    // An event tracked too early is dropped and not queued. After the check has passed, the list
    // holds "level_up" alone.
    plugin.TrackEvent("before", 0, "x");
    EXPECT_TRUE(services->Events().empty());
    EXPECT_FALSE(ServicesState::Instance().Initialized());

    EndCheck(engine::DependencyStatus::Available);
    plugin.TrackEvent("level_up", 0, "3");

    ASSERT_EQ(services->Events().size(), 1u);
    EXPECT_EQ(services->Events()[0].name, "level_up");
    EXPECT_EQ(services->Events()[0].parameterName, "param");
    EXPECT_EQ(services->Events()[0].parameterValue, "3");
    EXPECT_TRUE(engine::CrashReporter::Current().IsInitialized());
    EXPECT_TRUE(remote->IsInitialized());
    EXPECT_EQ(remote->fetches, 1);
}

TEST_F(ServicesTest, AnUnavailableLibraryLogsOneErrorAndStaysOff) {
    EndCheck(engine::DependencyStatus::UnavailableMissing);
    // Two more frames follow the one in EndCheck, so a failure logged on every frame would show up
    // as more than one error.
    Frames(2);
    plugin.TrackEvent("level_up", 0, "3");
    services->tokenReceived.Raise("token");

    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "UnavailableMissing"));
    EXPECT_FALSE(ServicesState::Instance().Initialized());
    EXPECT_TRUE(services->Events().empty());
    EXPECT_FALSE(engine::CrashReporter::Current().IsInitialized());
    EXPECT_EQ(remote->fetches, 0);
}

TEST_F(ServicesTest, ThePlayerIdBecomesBothUserIdsOnceItIsKnown) {
    auto common = std::make_shared<MirelSDK::StorageCommon>();
    MirelSDK::Manager<MirelSDK::StorageManager>::Instance()->Init({common});
    EndCheck(engine::DependencyStatus::Available);
    // Frames pass with the library up but no player id given, and no empty or zero id may be sent
    // meanwhile.
    Frames(3);
    EXPECT_TRUE(services->AnalyticsUserIds().empty());
    EXPECT_EQ(engine::CrashReporter::Current().UserId(), "");

    common->PlayerId(12345);
    Frames(1);
    // The first known id stays. After 12345 has been handed over, the change to 777 reaches
    // neither analytics nor the crash reporter.
    common->PlayerId(777);
    Frames(2);

    EXPECT_EQ(services->AnalyticsUserIds(), std::vector<std::string>{"12345"});
    EXPECT_EQ(engine::CrashReporter::Current().UserId(), "12345");
}

TEST_F(ServicesTest, NotificationsRaiseTheirEventsOnceTheLibraryIsUp) {
    EndCheck(engine::DependencyStatus::Available);
    // Optional, so that an event never raised can be told from one with an empty token.
    std::optional<std::string> token;
    const auto handler =
        MirelSDK::EventManager::Instance().Subscribe<MirelSDK::SDKEvents::PushInstanceIdReceived>(
            std::function<void(const MirelSDK::SDKEvents::PushInstanceIdReceived&)>(
                [&](const auto& event) { token = event.InstanceId; }));
    DeepLinkEvents links;

    services->tokenReceived.Raise("push-token");
    services->messageReceived.Raise({"sender", "m1"});
    services->dynamicLinkReceived.Raise(
        {"https://link.test/open?route=shop&title=Hi", "link.test", "Full", "route=shop&title=Hi"});

    EXPECT_EQ(token, "push-token");
    EXPECT_EQ(links.seen, std::vector<std::string>{"shop|Hi"});
    // The callback refers to the local token, and the event manager outlives this test. The checks
    // above do not leave the test when they fail, so this line is still reached.
    MirelSDK::EventManager::Instance().Unsubscribe<MirelSDK::SDKEvents::PushInstanceIdReceived>(handler);
}

class DeepLinkTest : public SettingsFixture {
protected:
    DeepLinkTest() { DeepLinkPlugin::Instance().Init(linksHeld); }
    // The plug-in is a single shared instance, so it is stopped here to keep its listener from
    // carrying over into the next test.
    ~DeepLinkTest() override { DeepLinkPlugin::Instance().Shutdown(); }

    std::shared_ptr<engine::LocalDeepLinks> linksHeld = std::make_shared<engine::LocalDeepLinks>();
    // A reference into linksHeld, which must therefore be declared first.
    engine::LocalDeepLinks& links = *linksHeld;
};

TEST_F(DeepLinkTest, ALinkWithAQueryRaisesOneEventAndKeepsTheRawQuery) {
    DeepLinkEvents events;

    links.Open(
        {"homedeco://open?route=shop&title=Hi", "route=shop&title=Hi", {{"route", "shop"}, {"title", "Hi"}}});

    EXPECT_EQ(events.seen, std::vector<std::string>{"shop|Hi"});
    EXPECT_EQ(engine::Prefs::GetString(DeepLinkPlugin::kRawQueryKey), "route=shop&title=Hi");
    EXPECT_TRUE(CapturedLog().Contains("DeepLink New Init Finished"));
}

TEST_F(DeepLinkTest, AStoppedListenerHearsNothingAndAStartedAgainOneHearsEachLinkOnce) {
    DeepLinkEvents events;
    DeepLinkPlugin::Instance().Shutdown();
    links.Open({"homedeco://open?route=shop", "route=shop", {{"route", "shop"}}});
    EXPECT_TRUE(events.seen.empty());

    DeepLinkPlugin::Instance().Init(linksHeld);
    // The second Init in a row must not add a second listener, or the one link below would be seen
    // twice.
    DeepLinkPlugin::Instance().Init(linksHeld);
    links.Open({"homedeco://open?route=shop", "route=shop", {{"route", "shop"}}});
    EXPECT_EQ(events.seen, std::vector<std::string>{"shop|-"});
}

TEST_F(DeepLinkTest, ALinkWithoutAQueryRaisesAndStoresNothing) {
    // An earlier value is stored so that overwriting it with the empty query would be noticed.
    engine::Prefs::SetString(DeepLinkPlugin::kRawQueryKey, "earlier");
    DeepLinkEvents events;

    links.Open({"homedeco://open", "", {}});

    EXPECT_TRUE(events.seen.empty());
    EXPECT_EQ(engine::Prefs::GetString(DeepLinkPlugin::kRawQueryKey), "earlier");
}

}  // namespace

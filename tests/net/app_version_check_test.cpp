/*
 * Tests how the app judges its installed version against the server's client config and how it
 * announces the result. Evaluate is tried directly on config text, then CheckAppVersion runs
 * against the local server. The fixture records the published events in order, so a completed
 * check reads as a start event followed by its outcome. The version manager keeps the last status
 * and check time between calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PipelineTestSupport.h"
#include "assets/version/VersionManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/sdkevents/CheckUpdateEvent.h"
#include "net/api/AppVersionCheck.h"
#include "social/others.pb.h"

using MirelSDK::AppUpdateResult;
using MirelSDK::AppVersionCheck;
using MirelSDK::SDKEvents::CheckUpdateEvent;
using EventType = CheckUpdateEvent::CheckUpdateEventType;

namespace {

struct Published {
    EventType type;
    AppUpdateResult result;
    std::string error;
};

class AppVersionCheckTest : public PipelineTest {
protected:
    // Fixes the installed version at 10, so a served 11 is an update and a served 10 is not.
    AppVersionCheckTest() {
        handler_ =
            MirelSDK::EventManager::Instance().Subscribe<CheckUpdateEvent>([this](const CheckUpdateEvent& e) {
                events.push_back({e.checkUpdateEventType, e.updateResult, e.errno_});
            });
        MirelSDK::APIEnvironment::AndroidVersionCode = [] { return 10; };
    }
    // The handler captures this, so it must be unsubscribed before the events vector goes away.
    ~AppVersionCheckTest() override { MirelSDK::EventManager::Instance().Unsubscribe(handler_); }

    static engine::Ref<VersionManager> Versions() { return VersionManager::Instance(); }

    // Runs a check (game time advanced first so that it counts) and waits for its outcome event.
    void CheckAndWait() {
        // Taken before the call, so that a start event published inside it still counts as one of
        // the two awaited. events.back() is then the outcome.
        const size_t before = events.size();
        AppVersionCheck::CheckAppVersion(nullptr);
        ASSERT_TRUE(RunUntil([&] { return events.size() >= before + 2; }));
    }

    std::vector<Published> events;

private:
    std::shared_ptr<MirelSDK::IEventHandler<CheckUpdateEvent>> handler_;
};

}  // namespace

TEST(AppVersionEvaluateTest, TheStatusTable) {
    struct Case {
        const char* json;
        int local;
        std::optional<AppUpdateResult> expected;
    };
    // A google entry may be a number or digits in a string, and force an object or a string
    // holding one. Force matters when the served version is higher: 11 against 10 with force true
    // gives Force, 10 against 10 gives Newest. Unusable input gives nullopt, not a default status.
    const Case cases[] = {
        {R"({"google":10})", 10, AppUpdateResult::Newest},
        {R"({"google":"10"})", 11, AppUpdateResult::Newest},
        {R"({"google":11})", 10, AppUpdateResult::Suggested},
        {R"({"google":11,"force":"{\"google\":true}"})", 10, AppUpdateResult::Force},
        {R"({"google":11,"force":{"google":"True"}})", 10, AppUpdateResult::Force},
        {R"({"google":11,"force":{"google":false}})", 10, AppUpdateResult::Suggested},
        {R"({"google":10,"force":{"google":true}})", 10, AppUpdateResult::Newest},
        {R"({"android":11})", 10, std::nullopt},
        {R"({"google":"eleven"})", 10, std::nullopt},
        {R"({"google":11,"force":{"google":"maybe"}})", 10, std::nullopt},
        {R"({"google":11,"force":"not an object"})", 10, std::nullopt},
        {"not json", 10, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(AppVersionCheck::Evaluate(c.json, c.local), c.expected) << c.json;
}

TEST_F(AppVersionCheckTest, OneCheckADayPublishingStartAndFinish) {
    Server().SetClientConfig(AppVersionCheck::kRoute, R"({"google":11})");
    Frames(1);
    std::optional<AppUpdateResult> given;
    AppVersionCheck::CheckAppVersion([&](AppUpdateResult status) { given = status; });
    // The callback has already run when the call returns, before the reply is awaited, so it gets
    // the stored status.
    EXPECT_EQ(given, AppUpdateResult::Newest) << "the status from before this check";
    ASSERT_TRUE(RunUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events[0].type, EventType::CHECK_UPDATE_EVENT_TYPE_START);
    EXPECT_EQ(events[1].type, EventType::CHECK_UPDATE_EVENT_TYPE_FINISH);
    EXPECT_EQ(events[1].result, AppUpdateResult::Suggested);
    EXPECT_EQ(Versions()->versionStatus, AppUpdateResult::Suggested);
    const auto sent = Server().RequestsOf("CGetConfig");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(dynamic_cast<const CGetConfig&>(*sent[0].message).route(), "minSupportAppVer");

    AppVersionCheck::CheckAppVersion([&](AppUpdateResult status) { given = status; });
    Frames(10);
    EXPECT_EQ(given, AppUpdateResult::Suggested);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(Server().RequestsOf("CGetConfig").size(), 1u);

    Versions()->OfflineMode = true;
    // 86400 seconds is one day. Putting the last check that far before zero lifts the daily limit,
    // which leaves offline mode as the reason for the silence.
    Versions()->lastCheckAppVersionTime = -86400;
    AppVersionCheck::CheckAppVersion(nullptr);
    Frames(10);
    EXPECT_EQ(events.size(), 2u) << "offline: nothing sent, nothing published";

    Versions()->EndProtect();  // the version manager's fallback makes the check due again
    CheckAndWait();
    EXPECT_EQ(Server().RequestsOf("CGetConfig").size(), 2u);
}

TEST_F(AppVersionCheckTest, AFailedOrUnusableCheckPublishesFailureAndIsNotCounted) {
    Frames(1);
    Server().Script("CGetConfig", {.httpStatus = 500});
    CheckAndWait();
    EXPECT_EQ(events.back().type, EventType::CHECK_UPDATE_EVENT_TYPE_FAILURE);
    EXPECT_EQ(events.back().result, AppUpdateResult::Newest);
    EXPECT_EQ(events.back().error, "HttpError");

    Server().ClearScript("CGetConfig");
    // This request succeeds, but the config has no google entry to compare with, which also counts
    // as a failure.
    Server().SetClientConfig(AppVersionCheck::kRoute, R"({"ios":3})");
    CheckAndWait();
    EXPECT_EQ(events.back().type, EventType::CHECK_UPDATE_EVENT_TYPE_FAILURE);

    // The clock is not moved on by a day after the two failures, so this request going out shows
    // that they did not use up the daily check.
    Server().SetClientConfig(AppVersionCheck::kRoute, R"({"google":"12","force":{"google":"true"}})");
    CheckAndWait();
    EXPECT_EQ(events.back().type, EventType::CHECK_UPDATE_EVENT_TYPE_FINISH);
    EXPECT_EQ(events.back().result, AppUpdateResult::Force);
    EXPECT_EQ(Server().RequestsOf("CGetConfig").size(), 3u);
}

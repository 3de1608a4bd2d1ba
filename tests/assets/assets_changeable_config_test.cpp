/*
 * Drives ChangeableConfig against a scripted remote service whose values, initialised flag and
 * fetch outcome are set by hand. A key answers with its registered default until a successful
 * fetch brings a usable server value, and a fetched group value is passed on to the partner
 * parameter setter, whose calls the fixture records. New server values show only after
 * FetchAndSettle has run both the worker's part and the main thread's part.
 */
#include <gtest/gtest.h>

#include "assets/settings/ChangeableConfig.h"
#include "platform/services/LocalRemoteConfig.h"
#include "support/EngineFixture.h"

using engine::LocalRemoteConfig;

namespace {

// A fresh scriptable service per test. ChangeableConfig lives for the whole run, so each test uses keys
// of its own.
class ChangeableConfigTest : public EngineFixture {
protected:
    ChangeableConfigTest() : service(std::make_shared<LocalRemoteConfig>()) {
        engine::RemoteConfig::SetCurrent(service);
        ChangeableConfig::SetPartnerParameterSetter([this](const std::string& key, const std::string& value) {
            EXPECT_TRUE(engine::Engine::IsMainThread());
            partnerParameters.emplace_back(key, value);
        });
    }
    // The setter captures this, so it has to be taken out before the fixture and its
    // partnerParameters are gone.
    ~ChangeableConfigTest() override {
        ChangeableConfig::SetPartnerParameterSetter(nullptr);
        engine::RemoteConfig::SetCurrent(nullptr);
    }

    // Fetches, waits for the worker, then lets the main-thread part run.
    void FetchAndSettle() {
        // A failed assertion here ends only this helper; the calling test carries on.
        const auto task = config.FetchDataAsync();
        ASSERT_TRUE(task);
        // Waiting blocks the main thread, so work queued for it can run only in the frames that
        // follow.
        task->Wait();
        Frames(2);
    }

    // Member initialisers run before the constructor body, so this reference is taken before the
    // test's service is installed. The tests rely on the singleton not clinging to an earlier
    // service.
    ChangeableConfig& config = ChangeableConfig::Instance();
    std::shared_ptr<LocalRemoteConfig> service;
    std::vector<std::pair<std::string, std::string>> partnerParameters;
};

}  // namespace

TEST_F(ChangeableConfigTest, DefaultsServeUntilTheServiceIsInitialised) {
    // The server value is there from the start, so getting blue below shows that an uninitialised
    // service is not consulted.
    service->SetServerValue("t1.color", "red");
    EXPECT_EQ(config.AddChangeableConfig("t1.color", "blue"), "blue");
    EXPECT_EQ(config.GetRemoteStringValue("t1.color"), "blue");
    EXPECT_EQ(config.GetGroups(), "");
    EXPECT_FALSE(config.FetchDataAsync());
    EXPECT_EQ(config.GetRemoteStringValue("t1.unknown"), std::nullopt);
    EXPECT_EQ(config.GetRemoteStringValue(""), std::nullopt);
    EXPECT_EQ(config.AddChangeableConfig("t1.empty", ""), std::nullopt);
    EXPECT_EQ(config.GetRemoteStringValue("t1.empty"), std::nullopt);  // nothing was stored
    EXPECT_EQ(config.AddChangeableConfig("", "v"), std::nullopt);
    EXPECT_TRUE(config.EnableDefaultConfig());
}

TEST_F(ChangeableConfigTest, RemoteValuesOverrideDefaultsOnceFetchedAndGroupsReachTheAttribution) {
    service->SetInitialized(true);
    service->SetServerValue("t2.color", "red");
    service->SetServerValue("t2.blank", "");
    service->SetServerValue(ChangeableConfig::KEY_GROUP, "A1,B2");
    EXPECT_EQ(config.AddChangeableConfig("t2.color", "blue"), "blue");
    // An earlier test's fetch may have left this flag set; clearing it makes the check after the
    // fetch meaningful.
    config.SetHasNewRemoteData(false);

    FetchAndSettle();
    EXPECT_TRUE(config.HasNewRemoteData());
    EXPECT_EQ(config.GetRemoteStringValue("t2.color"), "red");
    // The call returns the value in force, not the default just passed in: green is offered, red
    // comes back.
    EXPECT_EQ(config.AddChangeableConfig("t2.color", "green"), "red");
    // An empty server value counts as none, so the default stands.
    EXPECT_EQ(config.AddChangeableConfig("t2.blank", "fallback"), "fallback");
    EXPECT_EQ(config.GetGroups(), "A1,B2");
    EXPECT_EQ(partnerParameters, (std::vector<std::pair<std::string, std::string>>{{"abtests", "A1,B2"}}));
    EXPECT_TRUE(CapturedLog().Contains("Remote data loaded and ready (last fetch time"));
    EXPECT_EQ(service->LastCacheExpiration(), ChangeableConfig::kCacheExpiration);
}

TEST_F(ChangeableConfigTest, AnEmptyGroupSetsNoPartnerParameter) {
    service->SetInitialized(true);
    FetchAndSettle();
    EXPECT_EQ(config.GetGroups(), "");
    // An empty group must lead to no call at all, not to a call with an empty value.
    EXPECT_TRUE(partnerParameters.empty());
}

TEST_F(ChangeableConfigTest, AFailedOrThrottledFetchKeepsTheActivatedValues) {
    service->SetInitialized(true);
    service->SetServerValue("t4.level", "1");
    FetchAndSettle();
    // Clears what the successful first fetch left, so the checks at the end see only the two that
    // fail.
    config.SetHasNewRemoteData(false);
    partnerParameters.clear();

    service->SetServerValue("t4.level", "2");
    service->SetFetchOutcome(LocalRemoteConfig::FetchOutcome::Throttled, FixedNow() + std::chrono::hours(1));
    // A throttled or failing fetch still hands out a task, unlike an uninitialised service, which
    // gives null.
    FetchAndSettle();
    service->SetFetchOutcome(LocalRemoteConfig::FetchOutcome::Error);
    FetchAndSettle();
    EXPECT_EQ(config.GetRemoteStringValue("t4.level"), "1");
    EXPECT_FALSE(config.HasNewRemoteData());
    EXPECT_TRUE(partnerParameters.empty());
    EXPECT_TRUE(CapturedLog().Contains("Fetch throttled until "));
}

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PluginConfigFixture.h"
#include "analytics/BIManager.h"
#include "net/account/SDK.h"
#include "plugins/PluginRoot.h"
#include "plugins/config/AttributionConfigInfo.h"
#include "plugins/config/FacebookConfigInfo.h"
#include "plugins/config/ServicesConfigInfo.h"

namespace {

using namespace Mirelkit;

// A service that records its calls in a shared journal and may throw from its start.
class RecordingProvider : public IDataStatProvider {
public:
    RecordingProvider(std::shared_ptr<std::vector<std::string>> journal, std::string name, bool throws)
        : _journal(std::move(journal)), _name(std::move(name)), _throws(throws) {}

    void DisposePlugin(const std::string&) override { _journal->push_back(_name + " disposed"); }
    void Initialize() override {
        _journal->push_back(_name + " initialised");
        // The line is recorded before the throw, so a failing start still leaves its mark in the
        // journal. The object is complete by then, because the throw comes from Initialize and not
        // from the factory.
        if (_throws) throw std::runtime_error(_name + " broke");
    }
    void TrackEvent(const std::string&, int64_t, const std::string&) override {}
    std::string GetTrackeeID() override { return ""; }
    std::string GetTrackerUrl(const std::string&) override { return ""; }
    std::string GetInviteCode() override { return ""; }
    void SetPartnerParameter(const std::string&, const std::string&) override {}

private:
    std::shared_ptr<std::vector<std::string>> _journal;
    std::string _name;
    bool _throws;
};

class NoLogin : public IUserLogin {
public:
    void DisposePlugin(const std::string&) override {}
    std::optional<UserInfo> GetUserInfo() override { return std::nullopt; }
    int GetUserLoginStatus() override { return Constants::kLoginStatusUnknown; }
    void Login(const std::vector<int>&) override {}
    bool CheckLoggedIn() override { return false; }
    void RefreshUserInfo() override {}
    void ChangePermission(const std::vector<int>&) override {}
    void Logout() override {}
    void LogAdEvent(AD_Type, AD_Event_Type) override {}
};

// Which factories throw.
struct Faults {
    bool deepLink = false;
    bool services = false;
    bool facebook = false;
};

class PluginRootTest : public PluginConfigFixture {
protected:
    // Builds a full set of factories that succeed unless a fault is set. The lambdas copy faults
    // but hold the fixture by pointer, so the set must not be used after the test has ended.
    PluginRoot::Factories Factories(const Faults& faults = {}) {
        PluginRoot::Factories factories;
        factories.deepLink = [this, faults] {
            journal->push_back("deep link");
            if (faults.deepLink) throw std::runtime_error("no deep links");
        };
        factories.services = [this, faults] {
            return std::make_shared<RecordingProvider>(journal, "services", faults.services);
        };
        factories.facebook = [this, faults](std::shared_ptr<UserLoginDispatcher> dispatcher) {
            // The dispatcher's presence is written down because the Facebook step depends on the
            // login dispatcher having been made before it.
            journal->push_back(dispatcher ? "facebook with dispatcher" : "facebook without dispatcher");
            if (faults.facebook) throw std::runtime_error("facebook broke");
            return std::make_shared<NoLogin>();
        };
        factories.attribution = [this] {
            return std::make_shared<RecordingProvider>(journal, "attribution", false);
        };
        // The manager passed by reference is left unset. For that reason ExpectAlwaysMade does not
        // look at root.m_AdsManager.
        factories.adsCore = [this](std::shared_ptr<AdsManager>&, bool isLowPowerDevice) {
            journal->push_back(std::string("ads core, low power ") + (isLowPowerDevice ? "true" : "false"));
        };
        // Returns a null manager, so a test can tell from the journal that the step ran but not
        // from root.iapManager.
        factories.purchaseManager = [this] {
            journal->push_back("purchase manager");
            return std::shared_ptr<MirelSDK::IAPManager>();
        };
        return factories;
    }

    // The PluginRoot is gone when this returns, and only root keeps the outcome. The callback
    // dereferences config, so config must be set before the call.
    void Start(const PluginRoot::Factories& factories) {
        PluginRoot(root, factories, [this]() -> const PluginsInfoManager& {
            return *config;
        }).Initialize(false);
    }

    // Saves a record for each flag that is true and leaves the others out. The manager is made
    // after the save, so that it sees the new records and not those of an earlier call.
    void Configure(bool services, bool facebook, bool attribution) {
        PluginConfigInfo info;
        if (services) info.Set("Services", std::make_shared<ServicesConfigInfo>());
        if (facebook) info.Set("FaceBook", std::make_shared<FacebookConfigInfo>());
        if (attribution) info.Set("Attribution", std::make_shared<AttributionConfigInfo>());
        PluginsInfoManager::SaveToResourceJson(info);
        config = std::make_unique<PluginsInfoManager>();
    }

    // The always-made parts of the root are there.
    void ExpectAlwaysMade() const {
        EXPECT_TRUE(root.loginDispatcher);
        EXPECT_TRUE(root.m_AdsDispather);
        EXPECT_TRUE(root.logService);
        EXPECT_TRUE(root.logService->m_AllService.empty());
        EXPECT_EQ(journal->back(), "purchase manager");
        EXPECT_EQ(journal->at(journal->size() - 2), "ads core, low power false");
    }

    SDK root;
    std::unique_ptr<PluginsInfoManager> config;
    // Shared with the providers, which root may still hold when this member is destroyed. Members
    // go in reverse order, so the journal member goes before root, and the providers' own pointers
    // keep the vector alive.
    std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
};

TEST_F(PluginRootTest, TheConfiguredRecordsDecideWhichProvidersStart) {
    struct Case {
        bool services, facebook, attribution;
    };
    for (const Case& c : {Case{false, false, false}, Case{false, true, false}, Case{true, false, true},
                          Case{true, true, true}}) {
        // A fresh SDK clears the initialised mark. Without it the second case would find the root
        // already started and run nothing.
        root = SDK();
        journal->clear();
        Configure(c.services, c.facebook, c.attribution);

        Start(Factories());

        EXPECT_EQ(static_cast<bool>(root.servicesProvider), c.services);
        EXPECT_EQ(static_cast<bool>(root.loginService), c.facebook);
        EXPECT_EQ(static_cast<bool>(root.dataProvider), c.attribution);
        ExpectAlwaysMade();
        // Builds the expected journal in step order. For services and attribution without Facebook
        // it is deep link, services initialised, attribution initialised, ads core, purchase
        // manager.
        std::vector<std::string> expected = {"deep link"};
        if (c.services) expected.push_back("services initialised");
        if (c.facebook) expected.push_back("facebook with dispatcher");
        if (c.attribution) expected.push_back("attribution initialised");
        expected.insert(expected.end(), {"ads core, low power false", "purchase manager"});
        EXPECT_EQ(*journal, expected);
    }
}

TEST_F(PluginRootTest, TheRunLogShowsTheStepsInOrderAndASecondInitializeRunsNothing) {
    Configure(true, true, true);
    Start(Factories());
    std::vector<std::string> started;
    for (const auto& line : CapturedLog().Lines()) {
        // 19 is the length of "Mirelkit: starting ", so what remains is the bare step name.
        if (line.text.starts_with("Mirelkit: starting ")) started.push_back(line.text.substr(19));
    }
    EXPECT_EQ(started, (std::vector<std::string>{
                           "PluginsConfig", "DeepLink", "Services", "UserLoginDispatcher", "Facebook",
                           "Attribution", "AdsEventDispatcher", "广告系统", "GroupLogProvider", "IAP"}));
    EXPECT_TRUE(root.m_Initialized);

    // The second Start uses a new PluginRoot over the same root, so it is the mark kept in root
    // that stops it, and not anything inside PluginRoot.
    journal->clear();
    Start(Factories());
    EXPECT_TRUE(journal->empty());
}

TEST_F(PluginRootTest, AShutDownRootLetsGoOfItsServicesAndTheNextInitializeStartsThemAgain) {
    Configure(true, true, true);
    Start(Factories());
    // A copy, because the journal itself is cleared before the second run is compared with it.
    const std::vector<std::string> firstRun = *journal;

    // Shutdown is called on a PluginRoot that started nothing itself, so it has to find all it
    // releases in root. Clearing m_Initialized is what lets the next Start run the steps again.
    PluginRoot(root, Factories()).Shutdown();
    EXPECT_FALSE(root.m_Initialized);
    EXPECT_FALSE(root.loginDispatcher || root.loginService || root.dataProvider || root.servicesProvider ||
                 root.m_AdsDispather || root.m_AdsManager || root.logService || root.iapManager);

    journal->clear();
    Start(Factories());
    EXPECT_EQ(*journal, firstRun);
    EXPECT_TRUE(root.servicesProvider && root.loginService && root.dataProvider);
    ExpectAlwaysMade();
}

TEST_F(PluginRootTest, AFailingStepCostsOnlyThatStep) {
    Configure(true, true, true);

    // Three steps fail in one run, each in front of steps that must still be reached. Attribution,
    // ads core and the purchase manager come later and are expected as usual.
    Start(Factories({.deepLink = true, .services = true, .facebook = true}));

    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "DeepLink初始化失败 原因：no deep links"));
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "Services初始化失败 原因：services broke"));
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "Facebook初始化失败 原因：facebook broke"));
    // Services throws from Initialize, after its object was made, while Facebook throws inside the
    // factory, before there is any object to keep.
    EXPECT_TRUE(root.servicesProvider) << "a failed services start keeps its object";
    EXPECT_FALSE(root.loginService) << "a failed Facebook start publishes nothing";
    EXPECT_TRUE(root.dataProvider);
    ExpectAlwaysMade();
}

TEST_F(PluginRootTest, AnUndecipherableConfigurationStillStartsTheRest) {
    // With no readable records the three optional providers count as not configured. The steps
    // that need no record still run.
    WriteRawConfig("garbage");
    config = std::make_unique<PluginsInfoManager>();

    Start(Factories());

    EXPECT_FALSE(root.servicesProvider);
    EXPECT_FALSE(root.loginService);
    EXPECT_FALSE(root.dataProvider);
    ExpectAlwaysMade();
}

TEST_F(PluginRootTest, AnUnsetFactoryStartsNothingWithOneLine) {
    Configure(true, false, false);
    PluginRoot::Factories factories = Factories();
    // Services has a record here, so only the missing factory keeps it from starting. IAP needs no
    // record and takes the same path, and both are reported as information and not as errors.
    factories.services = nullptr;
    factories.purchaseManager = nullptr;

    Start(factories);

    EXPECT_FALSE(root.servicesProvider);
    EXPECT_TRUE(
        CapturedLog().Contains(engine::LogLevel::Info, "Mirelkit: no factory for Services, not started"));
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Info, "Mirelkit: no factory for IAP, not started"));
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 0);
}

TEST_F(PluginRootTest, DisposeReachesTheLoginServiceAndTheLogGroup) {
    // The services are put in by hand and Initialize is never called, so the dispose path is
    // tested without a start before it.
    root.loginService = std::make_shared<NoLogin>();
    root.logService = std::make_shared<GroupLogProvider>();
    root.logService->AddService(std::make_shared<RecordingProvider>(journal, "logger", false));

    PluginRoot(root, Factories()).DisposePlugin("FaceBook");

    EXPECT_EQ(*journal, std::vector<std::string>{"logger disposed"});
    // The group drops its services after disposing them, so a second dispose would not reach the
    // logger again.
    EXPECT_TRUE(root.logService->m_AllService.empty());
    EXPECT_TRUE(CapturedLog().Contains("Mirelkit.DisposePlugin ----> FaceBook is disposed!"));
}

// Picks the error events out of the shared event queue. The type is checked before parsing, since
// the queue can hold payloads of other kinds, and the payload is made anew for each event so
// nothing carries over.
std::vector<BiEventCommon::ErrorEvent> QueuedErrorEvents() {
    std::vector<BiEventCommon::ErrorEvent> errors;
    for (const BiEvent& event : MirelSDK::BIManager::Instance()->EventQueue()) {
        BiEventCommon payload;
        if (event.payload_type() == "BiEventCommon" && payload.ParseFromString(event.payload()) &&
            payload.has_error_event())
            errors.push_back(payload.error_event());
    }
    return errors;
}

TEST_F(PluginRootTest, OnlyExceptionLogMessagesBecomeErrorEvents) {
    PluginRoot::LogMessageReceived("careful", "a\nb", engine::LogType::Warning);
    PluginRoot::LogMessageReceived("bad", "a", engine::LogType::Error);
    EXPECT_TRUE(QueuedErrorEvents().empty());

    // The stack is split at each newline and blank lines are kept, so "at A()\n\nat C()" gives
    // three entries with an empty one in the middle.
    PluginRoot::LogMessageReceived("boom", "at A()\n\nat C()", engine::LogType::Exception);

    const auto errors = QueuedErrorEvents();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].errmsg(), "boom");
    EXPECT_EQ(errors[0].log_type(), "Exception");
    EXPECT_EQ(std::vector<std::string>(errors[0].stacks().begin(), errors[0].stacks().end()),
              (std::vector<std::string>{"at A()", "", "at C()"}));
}

}  // namespace

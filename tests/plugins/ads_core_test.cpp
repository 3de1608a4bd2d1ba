/*
 * Follows the ad flow from the saved records to the game's callbacks. AdsManager is built with a
 * real adapter over a scripted local SDK, and time moves in fixed frames. Load requests pass a
 * debounce before they reach the SDK; its answers come back through the adapter and the dispatcher
 * into the core's buffers of ready units. A play takes a unit from a buffer and has its callback
 * run at a later update, not inside the SDK's event. Tests watch the SDK's call list, the
 * dispatcher's events and the analytics queue.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "analytics/BIManager.h"
#include "framework/audio/AudioManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/sdkevents/AdsLoadFailEvent.h"
#include "framework/timing/DelayActionManager.h"
#include "platform/services/AdsMediationLocalSdk.h"
#include "platform/services/DeviceInfo.h"
#include "plugins/PluginRoot.h"
#include "plugins/ads/AdConfig.h"
#include "plugins/ads/AdNetworkPlugin.h"
#include "plugins/ads/AdsManager.h"
#include "plugins/config/AdmobConfigInfo.h"

namespace {

using namespace Mirelkit;
using engine::AdsMediationLocalSdk;
using Step = AdsMediationLocalSdk::ShowStep;

constexpr const char* kInterstitialId = "int-1";
constexpr const char* kRewardedId = "rew-1";

// The ads core over the real adapter and the SDK stand-in, on 50 ms frames of a fake monotonic clock
// that the debounced loads follow.
class AdsCoreTest : public AdsFixture {
protected:
    static constexpr int kFrameMs = 50;

    // A rewarded ad does not count as ready without a network, so one is reported before anything
    // starts. The two listeners fill seen and seenUnits in step: the same index belongs to the
    // same event.
    AdsCoreTest() {
        SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        dispatcher->onAdsPlayFinish.Add([this](const AdsUnitPtr& unit, const std::optional<SDKError>& error) {
            seen.push_back("finish" + (error ? " " + error->ToString() : std::string()));
            seenUnits.push_back(unit);
        });
        dispatcher->onAdsWatched.Add([this](const AdsUnitPtr& unit) {
            seen.push_back("watched");
            seenUnits.push_back(unit);
        });
    }
    // The device facts are global and would otherwise carry the test's reachability into the next
    // test.
    ~AdsCoreTest() override { engine::DeviceInfo::Reset(); }

    static void SetReachability(engine::NetworkReachability reachability) {
        engine::DeviceInfo::Update(
            [=](engine::DeviceFacts& facts) { facts.internetReachability = reachability; });
    }

    // Writes the records to disk first, because StartCore reads them back from there. Either list
    // can be replaced to start with other units.
    void Start(std::vector<KVPair> interstitials = {{kInterstitialId, "1"}},
               std::vector<KVPair> rewarded = {{kRewardedId, "1"}}) {
        SaveRecords(AdNetworkRecord(std::move(interstitials), std::move(rewarded)));
        StartCore();
    }

    // Separate from Start, so a test can save different records, or leave out the ad network's
    // own, before the core reads them.
    void StartCore() {
        ReadConfiguration();
        core = MakeCore(dispatcher);
        core->Initialize(false);
    }

    void ReadConfiguration() {
        plugins = std::make_unique<PluginsInfoManager>();
        adConfig = std::make_unique<AdConfig>(*plugins);
    }

    // The lambdas use adConfig and plugins when they are called, so ReadConfiguration has to run
    // before the core asks for either. The adapter is kept aside for tests that send it load
    // requests directly.
    std::shared_ptr<AdsManager> MakeCore(std::shared_ptr<AdsEventDispatcher> hub) {
        return AdsManager::Create({std::move(hub), [this]() -> AdConfig& { return *adConfig; },
                                   [this](std::shared_ptr<AdsEventDispatcher> reportTo) {
                                       adapter = std::make_shared<AdNetworkPlugin>(reportTo, *plugins, sdkHeld,
                                                                                   debounce);
                                       return adapter;
                                   }});
    }

    // Started, with both units loaded.
    void StartLoaded() {
        Start();
        // Covers the SDK's start, the 2 s debounce and the frame that delivers the loaded ads.
        Advance(2500);
        ASSERT_TRUE(core->IsRewardReady());
        ASSERT_TRUE(core->IsInterstitialReady());
    }

    // Moves the clock ahead of each frame, so the frame already sees the new time. Runs whole
    // frames and rounds up: 120 ms become three frames, 150 ms.
    void Advance(int ms) {
        for (int elapsed = 0; elapsed < ms; elapsed += kFrameMs) {
            now += kFrameMs;
            Frames(1, kFrameMs / 1000.0f);
        }
    }

    int Loads(const char* name, const char* id) const { return sdk.CountCalls(name, id); }

    // The ad events queued for analytics, as "type partner unit kind place".
    static std::vector<std::string> AdEvents() {
        std::vector<std::string> events;
        for (const BiEvent& event : MirelSDK::BIManager::Instance()->EventQueue()) {
            BiEventCommon common;
            // Other analytics events share the queue; they are skipped, as are payloads that do
            // not parse.
            if (!common.ParseFromString(event.payload()) || !common.has_ad_event()) continue;
            const auto& ad = common.ad_event();
            events.push_back(std::to_string(ad.ad_event_type()) + " " + ad.partner() + " " + ad.ad_unit_id() +
                             " " + ad.ad_unit_type() + " " + ad.place());
        }
        return events;
    }

    // Members are destroyed in reverse order, so the core and the adapter go before the
    // configuration, the debounce, the clock and the SDK they were built with.
    std::shared_ptr<AdsMediationLocalSdk> sdkHeld = std::make_shared<AdsMediationLocalSdk>();
    AdsMediationLocalSdk& sdk = *sdkHeld;
    std::atomic<int64_t> now{1'000'000};
    MirelSDK::DelayActionManager debounce{[this] { return now.load(); }};
    std::shared_ptr<AdsEventDispatcher> dispatcher = std::make_shared<AdsEventDispatcher>();
    std::unique_ptr<PluginsInfoManager> plugins;
    std::unique_ptr<AdConfig> adConfig;
    std::shared_ptr<AdNetworkPlugin> adapter;
    std::shared_ptr<AdsManager> core;
    std::vector<std::string> seen;
    std::vector<AdsUnitPtr> seenUnits;
};

TEST_F(AdsCoreTest, StartSetsTheKeyStartsTheSdkAndLoadsEachUnitTwoSecondsAfterItIsUp) {
    Start();
    // Both calls come before the first frame, the key ahead of the start. The call list shows
    // "(set)" in place of the key itself.
    EXPECT_EQ(sdk.Calls(),
              (std::vector<AdsMediationLocalSdk::Call>{{"SetSdkKey", "(set)"}, {"InitializeSdk", ""}}));
    Advance(kFrameMs);
    // 1950 ms after the start nothing may be loaded yet, as the 2 s wait is not over. The next 200
    // ms bring the total to 2150 ms and with it the loads.
    Advance(1900);
    EXPECT_EQ(Loads("LoadInterstitial", kInterstitialId) + Loads("LoadRewardedAd", kRewardedId), 0);
    Advance(200);
    EXPECT_EQ(Loads("LoadInterstitial", kInterstitialId), 1);
    EXPECT_EQ(Loads("LoadRewardedAd", kRewardedId), 1);
    // The loaded ad is reported after the request, so the buffers fill one frame later.
    Advance(kFrameMs);
    EXPECT_EQ(core->InterstitialBufferCount(), 1);
    EXPECT_EQ(core->RewardBufferCount(), 1);
    EXPECT_EQ(core->RewardVideoStatus(), "AdNetwork | 0 | 0\n");
}

TEST_F(AdsCoreTest, LoadRequestsOfOneUnitAreDebouncedToOneLoadTwoSecondsAfterTheLast) {
    StartLoaded();
    for (int request = 0; request < 5; ++request) {
        adapter->LoadInterstitial();
        Advance(200);
    }
    // The requests fall at 0, 200, 400, 600 and 800 ms and the loop ends at 1000 ms. Counted from
    // the last one, the load is due at 2800 ms: not yet at 2700, done at 3000.
    Advance(1700);
    EXPECT_EQ(Loads("LoadInterstitial", kInterstitialId), 1) << "only the start's load so far";
    Advance(300);
    EXPECT_EQ(Loads("LoadInterstitial", kInterstitialId), 2);
}

TEST_F(AdsCoreTest, WithoutTheRecordTheSdkIsNotStarted) {
    // Saves a record of another network only, so the file exists but holds nothing for this
    // adapter. The 3 s outlast the debounce, so a late load would be noticed.
    SaveRecords(std::make_shared<AdmobConfigInfo>());
    StartCore();
    Advance(3000);
    EXPECT_TRUE(sdk.Calls().empty());
    EXPECT_TRUE(CapturedLog().Contains("no AdNetwork record"));
}

TEST_F(AdsCoreTest, ARewardedShowPaysAtTheNextUpdateOnlyWhenTheRewardWasEarned) {
    struct Case {
        std::vector<Step> steps;
        int paid;
        std::vector<std::string> seen;
    };
    // The order of reward and close does not matter: the third row is paid although the reward
    // comes last. In the fourth row a doubled reward still pays once, and a click adds nothing to
    // the events seen.
    const Case cases[] = {
        {{Step::Reward, Step::Hidden}, 1, {"finish", "watched"}},
        {{Step::Hidden}, 0, {"finish"}},
        {{Step::Hidden, Step::Reward}, 1, {"finish", "watched"}},
        {{Step::Reward, Step::Reward, Step::Click, Step::Hidden}, 1, {"finish", "watched"}},
    };
    StartLoaded();
    for (const Case& c : cases) {
        sdk.ScriptShows(kRewardedId, {0, c.steps});
        seen.clear();
        seenUnits.clear();
        int paid = 0;
        // Starts at -1, so the check for 0 also proves that the close event arrived.
        int paidDuringTheClose = -1;
        const auto closeWatch =
            sdk.rewarded.hidden.Add([&](const std::string&) { paidDuringTheClose = paid; });
        const int loadsBefore = Loads("LoadRewardedAd", kRewardedId);

        core->PlayReward([&] { ++paid; });
        // Leaves time for the show's events and for the update after them, in which the reward is
        // paid.
        Advance(2 * kFrameMs);
        // The listener refers to locals of this round and must be gone before they are.
        sdk.rewarded.hidden.Remove(closeWatch);

        EXPECT_EQ(paidDuringTheClose, 0) << "never inside the provider's event";
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(seen, c.seen);
        for (const AdsUnitPtr& unit : seenUnits)
            EXPECT_EQ(unit, seenUnits.front()) << "one unit for the show";
        // Lets the 2 s debounce after the close run out, so the next row finds a loaded ad again.
        Advance(2200);
        EXPECT_EQ(paid, c.paid) << "at most once";
        EXPECT_EQ(Loads("LoadRewardedAd", kRewardedId), loadsBefore + 1) << "loaded again after the close";
        ASSERT_TRUE(core->IsRewardReady());
    }
}

TEST_F(AdsCoreTest, AClosedRewardedAdResumesTheMusicAtTheNextUpdateEvenWithoutReward) {
    using MirelSDK::Audio::AudioManager;
    // The audio state is static and outlives a test, so it is cleared before and after.
    AudioManager::Reset();
    const int id = AudioManager::PlayMusic(std::make_shared<engine::AudioClip>("bgm", 120));
    AudioManager::PauseAllMusic();
    const auto music = AudioManager::GetAudio(id);
    ASSERT_TRUE(music && music->paused);
    StartLoaded();
    sdk.ScriptShows(kRewardedId, {0, {Step::Hidden}});
    bool pausedDuringTheClose = false;
    // Records the state inside the close event, which tells a resume at the next update from one
    // within the event. As the flag starts false, it also shows that the event came.
    sdk.rewarded.hidden.Add([&](const std::string&) { pausedDuringTheClose = music->paused; });
    core->PlayReward([] {});
    Advance(2 * kFrameMs);
    EXPECT_TRUE(pausedDuringTheClose);
    EXPECT_FALSE(music->paused);
    AudioManager::Reset();
}

TEST_F(AdsCoreTest, ARewardedPlayReportsFillStartAndFinishToAnalytics) {
    StartLoaded();
    core->PlayReward([] {});
    Advance(3 * kFrameMs);
    const std::vector<std::string> events = AdEvents();
    // The part shared by the three reports. The unit is named "@" plus the partner, not by its
    // placement id; the leading 2, 3 and 4 are the event types for fill, start and finish.
    const std::string rewarded = " AdNetwork @AdNetwork RewardVideo TODO";
    EXPECT_EQ(std::count(events.begin(), events.end(), "2" + rewarded), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "3" + rewarded), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "4" + rewarded), 1);
    // The interstitial was loaded by StartLoaded but never shown, so its fill is there too.
    EXPECT_EQ(std::count(events.begin(), events.end(), "2 AdNetwork @AdNetwork Interstitial TODO"), 1);
}

// The adapter subscribed to the SDK in use when it started; that SDK stays alive for it when another
// takes its place.
TEST_F(AdsCoreTest, TheAdapterKeepsItsSdkWhenTheSdkInUseIsReplaced) {
    // An SDK of the test's own in place of the fixture's, because its lifetime is what is being
    // checked.
    auto started = std::make_shared<AdsMediationLocalSdk>();
    engine::AdsMediationSdk::SetCurrent(started);
    // The weak pointer watches without keeping the SDK alive. After the reset, the current-SDK
    // slot holds it, and later the adapter.
    const std::weak_ptr<AdsMediationLocalSdk> watched = started;
    started.reset();
    SaveRecords(AdNetworkRecord({{kInterstitialId, "1"}}, {{kRewardedId, "1"}}));
    ReadConfiguration();
    core = AdsManager::Create({dispatcher, [this]() -> AdConfig& { return *adConfig; },
                               [this](std::shared_ptr<AdsEventDispatcher> reportTo) {
                                   // Asks for the current SDK at the moment the adapter is made,
                                   // which is before the slot is emptied below.
                                   return std::make_shared<AdNetworkPlugin>(
                                       reportTo, *plugins, engine::AdsMediationSdk::Shared(), debounce);
                               }});
    core->Initialize(false);

    engine::AdsMediationSdk::SetCurrent(nullptr);
    ASSERT_FALSE(watched.expired()) << "the adapter holds the SDK it subscribed to";
    // The debounced loads fall due after the replacement, so they show that the adapter still
    // works, not just that the object exists.
    Advance(2500);

    EXPECT_TRUE(core->IsRewardReady()) << "loads go on over the SDK it started";
    EXPECT_EQ(watched.lock()->CountCalls("LoadRewardedAd", kRewardedId), 1);
}

TEST_F(AdsCoreTest, RewardedReadinessNeedsANetwork) {
    StartLoaded();
    // Readiness takes both a buffered unit and a network. A play without the network shows nothing
    // and leaves the unit in the buffer for later.
    SetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(core->IsRewardReady());
    int paid = 0;
    core->PlayReward([&] { ++paid; });
    EXPECT_EQ(sdk.CountCalls("ShowRewardedAd", kRewardedId), 0);
    EXPECT_EQ(core->RewardBufferCount(), 1);
}

TEST_F(AdsCoreTest, ASecondRewardedPlayWhileOneIsOnScreenStartsNothingAndTheFirstIsPaid) {
    StartLoaded();
    // A second ready unit, so the second play has one to take.
    auto secondUnit = std::make_shared<AdsUnitDefine>();
    secondUnit->m_Type = AD_Type::RewardVideo;
    secondUnit->m_PluginName = Constants::AdNetwork;
    // No error means a successful load, so the unit goes into the buffer although the SDK never
    // loaded it.
    dispatcher->ProcessAdsLoaded(secondUnit, std::nullopt);
    ASSERT_EQ(core->RewardBufferCount(), 2);
    int first = 0;
    int second = 0;
    core->PlayReward([&] { ++first; });
    // No frame has run since the first play, so its show is still open here.
    core->PlayReward([&] { ++second; });
    Advance(3 * kFrameMs);
    EXPECT_EQ(sdk.CountCalls("ShowRewardedAd", kRewardedId), 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // Two units less the one shown; a reload is not due within these 150 ms, so it cannot hide a
    // unit taken by mistake.
    EXPECT_EQ(core->RewardBufferCount(), 1) << "the second play took no unit";
}

TEST_F(AdsCoreTest, AnInterstitialCallbackRunsOncePerPlayHoweverTheShowEnds) {
    struct Case {
        AdsMediationLocalSdk::ShowScript script;
        std::vector<std::string> seen;
    };
    // A doubled close passes on two finish events but runs the callback once. In the last row the
    // show fails with the SDK's code 7, which comes out as the message of an error 8, and the
    // callback runs all the same.
    const Case cases[] = {
        {{0, {Step::Hidden}}, {"finish"}},
        {{0, {Step::Hidden, Step::Hidden}}, {"finish", "finish"}},
        {{7, {}}, {"finish [SDKPluginError err(8), channelErrno(-1), errmsg(7)]"}},
    };
    StartLoaded();
    for (const Case& c : cases) {
        sdk.ScriptShows(kInterstitialId, c.script);
        seen.clear();
        int closed = 0;
        const int loadsBefore = Loads("LoadInterstitial", kInterstitialId);
        core->PlayInterstitial([&] { ++closed; });
        Advance(3 * kFrameMs);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(seen, c.seen);
        Advance(2200);
        EXPECT_EQ(closed, 1);
        // One new load per show, for the doubled close and the failed show as well.
        EXPECT_EQ(Loads("LoadInterstitial", kInterstitialId), loadsBefore + 1);
        ASSERT_TRUE(core->IsInterstitialReady());
    }
}

TEST_F(AdsCoreTest, AnInterstitialPlayWithNothingReadyKeepsNoCallback) {
    Start();
    int early = 0;
    // Nothing is loaded yet, so this callback has to be dropped. If it were kept, the later show
    // would run it.
    core->PlayInterstitial([&] { ++early; });
    Advance(2500);
    int later = 0;
    core->PlayInterstitial([&] { ++later; });
    Advance(3 * kFrameMs);
    EXPECT_EQ(early, 0);
    EXPECT_EQ(later, 1);
}

TEST_F(AdsCoreTest, AShowTheSdkRefusesCountsAsClosedAndLoadsAgain) {
    StartLoaded();
    // The ads lapse inside the SDK while the core still holds their units, so both plays begin and
    // then find nothing to show.
    sdk.Expire(kRewardedId);
    sdk.Expire(kInterstitialId);
    int paid = 0;
    int closed = 0;
    core->PlayReward([&] { ++paid; });
    core->PlayInterstitial([&] { ++closed; });
    // The refused unit is used up at once, without waiting for a frame.
    EXPECT_FALSE(core->IsRewardReady());
    Advance(kFrameMs);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(closed, 1) << "the game goes on at the next update";
    EXPECT_EQ(sdk.CountCalls("ShowRewardedAd", kRewardedId), 0);
    Advance(2500);
    // The start's load plus the one that follows the refusal.
    EXPECT_EQ(Loads("LoadRewardedAd", kRewardedId), 2);
    EXPECT_TRUE(core->IsRewardReady());
    EXPECT_TRUE(core->IsInterstitialReady());
}

TEST_F(AdsCoreTest, LoadFinishesKeepSuccessesInFloorThenWeightOrder) {
    StartLoaded();
    // Makes units of a partner "P", so that they stand apart from the loaded AdNetwork ones in the
    // status text and the analytics.
    const auto unit = [](AD_Type type, float floor, int weight) {
        auto made = std::make_shared<AdsUnitDefine>();
        made->m_Type = type;
        made->m_PluginName = "P";
        made->m_EcpmFloor = floor;
        made->m_Weight = weight;
        return made;
    };
    int failures = 0;
    // The event manager is shared by the whole program and the handler refers to a local, so the
    // subscription is ended below.
    const auto failWatch =
        MirelSDK::EventManager::Instance().Subscribe<MirelSDK::SDKEvents::AdsLoadFailEvent>(
            [&](const MirelSDK::SDKEvents::AdsLoadFailEvent&) { ++failures; });
    // No error, code 13 and code 0 all count as loaded; code 2 is the one failure. The units
    // arrive out of order to put the sorting to work.
    dispatcher->ProcessAdsLoaded(unit(AD_Type::RewardVideo, 1.5f, 9), std::nullopt);
    dispatcher->ProcessAdsLoaded(unit(AD_Type::RewardVideo, 2.0f, 1), SDKError{13, 0, "delayed"});
    dispatcher->ProcessAdsLoaded(unit(AD_Type::RewardVideo, 2.0f, 5), SDKError{0, 0, ""});
    dispatcher->ProcessAdsLoaded(unit(AD_Type::RewardVideo, 3.0f, 5), SDKError{2, 0, "network"});
    dispatcher->ProcessAdsLoaded(unit(AD_Type::Banner, 1, 1), std::nullopt);
    MirelSDK::EventManager::Instance().Unsubscribe<MirelSDK::SDKEvents::AdsLoadFailEvent>(failWatch);

    EXPECT_EQ(failures, 1);
    // The higher floor comes first and the weight decides between equal floors: 2 with 5 stands
    // before 2 with 1, and 1.5 comes after both in spite of its weight of 9. The failed unit with
    // floor 3 is missing.
    EXPECT_EQ(core->RewardVideoStatus(), "P | 2 | 5\nP | 2 | 1\nP | 1.5 | 9\nAdNetwork | 0 | 0\n");
    EXPECT_EQ(core->InterstitialBufferCount(), 1) << "a banner is not kept";
    Advance(kFrameMs);
    const auto events = AdEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "2 P @P Banner TODO"), 1) << "its fill is sent";
    // The three buffered units of P; the failed load reports no fill.
    EXPECT_EQ(std::count(events.begin(), events.end(), "2 P @P RewardVideo TODO"), 3);
}

TEST_F(AdsCoreTest, ClearUnsubscribesTheCore) {
    StartLoaded();
    core->Clear();
    // The core was the sole listener for finished loads, so none is left.
    EXPECT_EQ(dispatcher->onAdsLoadFinish.Count(), 0u);
    EXPECT_EQ(dispatcher->onAdsWatched.Count(), 1u) << "the test's own listener stays";
}

TEST_F(AdsCoreTest, AnEmptyRewardedListFailsTheAdsStartAndTheRootLogsIt) {
    SaveRecords(AdNetworkRecord({{kInterstitialId, "1"}}, {}));
    ReadConfiguration();
    PluginRoot::Factories factories;
    // Fills the slot before Initialize, so the manager stays in place when the start fails, as
    // checked below. It listens on the global SDK object's dispatcher, not the fixture's.
    factories.adsCore = [this](std::shared_ptr<AdsManager>& slot, bool isLowPowerDevice) {
        slot = MakeCore(SDK::GetInstance().m_AdsDispather);
        slot->Initialize(isLowPowerDevice);
    };
    PluginRoot(SDK::GetInstance(), factories, [this]() -> const PluginsInfoManager& {
        return *plugins;
    }).InitializeAllServices(false);
    // Longer than a normal start with its loads takes, so a delayed SDK start would show up in the
    // call list.
    Advance(3000);
    EXPECT_TRUE(CapturedLog().Contains(std::string("广告系统") + PluginRoot::kFailedReason));
    EXPECT_EQ(sdk.CountCalls("InitializeSdk", ""), 0);
    ASSERT_TRUE(SDK::GetInstance().m_AdsManager);
    // A failed start leaves nothing subscribed to the shared dispatcher, so later ad events do not
    // reach a half-started core.
    EXPECT_EQ(SDK::GetInstance().m_AdsDispather->onAdsLoadFinish.Count(), 0u) << "no handlers";
}

}  // namespace

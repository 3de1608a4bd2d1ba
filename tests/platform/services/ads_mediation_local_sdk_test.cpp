/*
 * Drives AdsMediationLocalSdk frame by frame and compares the callbacks it raises, in order, with
 * what was scripted. Loads and shows only queue their result; it arrives when the fixture advances
 * the frames, so each test makes its calls first and then looks at the next frame. Readiness
 * changes with the load result and ends with the show call. The last tests cover delayed timings
 * and an SDK destroyed with results still queued.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/services/AdsMediationLocalSdk.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Subscribes to the callbacks and turns each into one line of text such as "int loadFailed i1
// 204", so that kind, order and arguments are compared at once.
class AdsMediationLocalSdkTest : public EngineFixture {
protected:
    AdsMediationLocalSdkTest() {
        Record(sdk.interstitial, "int");
        Record(sdk.rewarded, "rew");
        sdk.rewarded.receivedReward.Add([this](const std::string& id, const std::string& label, int amount) {
            events.push_back("rew reward " + id + " " + label + " " + std::to_string(amount));
        });
        sdk.initialized.Add([this] { events.push_back("initialized"); });
    }

    void Record(AdsMediationSdk::AdCallbacks& callbacks, const std::string& kind) {
        // The capture copies kind. It is a reference to a temporary string made in the
        // constructor, which is gone by the time a callback runs.
        callbacks.loaded.Add([=, this](const std::string& id) { events.push_back(kind + " loaded " + id); });
        callbacks.loadFailed.Add([=, this](const std::string& id, int code) {
            events.push_back(kind + " loadFailed " + id + " " + std::to_string(code));
        });
        callbacks.displayFailed.Add([=, this](const std::string& id, int code) {
            events.push_back(kind + " displayFailed " + id + " " + std::to_string(code));
        });
        callbacks.displayed.Add(
            [=, this](const std::string& id) { events.push_back(kind + " displayed " + id); });
        callbacks.clicked.Add(
            [=, this](const std::string& id) { events.push_back(kind + " clicked " + id); });
        callbacks.hidden.Add([=, this](const std::string& id) { events.push_back(kind + " hidden " + id); });
    }

    // The events of the next frame.
    std::vector<std::string> NextFrame() {
        // Drops what earlier frames left, so the result holds the events of this one frame and two
        // calls in a row tell two frames apart.
        events.clear();
        Frames(1);
        return events;
    }

    AdsMediationLocalSdk sdk;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(AdsMediationLocalSdkTest, StartsAndLoadsInTheNextFrameAsScripted) {
    sdk.SetSdkKey("secret-key");
    sdk.InitializeSdk();
    // One code in the list fails one load: the first load of i1 ends with 204, and the second,
    // further down, succeeds.
    sdk.FailNextLoads("i1", {204});
    sdk.LoadInterstitial("i1");
    EXPECT_TRUE(events.empty()) << "results come in a later frame";
    EXPECT_EQ(NextFrame(), (Events{"initialized", "int loadFailed i1 204"}));
    EXPECT_FALSE(sdk.IsInterstitialReady("i1"));

    sdk.LoadInterstitial("i1");
    sdk.LoadRewardedAd("r1");
    EXPECT_EQ(NextFrame(), (Events{"int loaded i1", "rew loaded r1"}));
    EXPECT_TRUE(sdk.IsInterstitialReady("i1"));
    EXPECT_TRUE(sdk.IsRewardedAdReady("r1"));
    EXPECT_FALSE(sdk.IsRewardedAdReady("i1"));
    EXPECT_EQ(sdk.Calls().front(), (AdsMediationLocalSdk::Call{"SetSdkKey", "(set)"}))
        << "the key is not kept";
    // Both loads count, the failed one included.
    EXPECT_EQ(sdk.CountCalls("LoadInterstitial", "i1"), 2);
}

TEST_F(AdsMediationLocalSdkTest, ShowsEndAsScriptedAndUseTheAdUp) {
    using Step = AdsMediationLocalSdk::ShowStep;
    // A script is a display error code, 0 for a show that succeeds, followed by the steps after
    // the display. The second case puts the reward after the hiding, an order that listeners have
    // to cope with.
    struct Case {
        AdsMediationLocalSdk::ShowScript script;
        Events afterDisplayed;
    };
    const Case cases[] = {
        {{0, {Step::Reward, Step::Hidden}}, {"rew reward r1 coins 1", "rew hidden r1"}},
        {{0, {Step::Click, Step::Hidden, Step::Reward}},
         {"rew clicked r1", "rew hidden r1", "rew reward r1 coins 1"}},
        {{0, {Step::Hidden}}, {"rew hidden r1"}},
    };
    for (const Case& c : cases) {
        sdk.ScriptShows("r1", c.script);
        sdk.LoadRewardedAd("r1");
        Frames(1);
        sdk.ShowRewardedAd("r1");
        // The ad is used up by the show call itself, before the displayed event arrives. That is
        // why each turn of the loop loads again.
        EXPECT_FALSE(sdk.IsRewardedAdReady("r1"));
        EXPECT_EQ(NextFrame(), Events{"rew displayed r1"});
        // The display takes one frame, and all the scripted steps follow together in the next, in
        // script order.
        EXPECT_EQ(NextFrame(), c.afterDisplayed);
    }

    // With a code other than 0 the show ends in displayFailed carrying that code, and the frame
    // brings no displayed event.
    sdk.ScriptShows("r1", {7, {Step::Hidden}});
    sdk.LoadRewardedAd("r1");
    Frames(1);
    sdk.ShowRewardedAd("r1");
    EXPECT_EQ(NextFrame(), Events{"rew displayFailed r1 7"});
    sdk.ShowInterstitial("i1");
    EXPECT_EQ(NextFrame(), Events{"int displayFailed i1 -24"}) << "nothing loaded";
}

TEST_F(AdsMediationLocalSdkTest, TheExecutableTimingsWaitForUnscaledSeconds) {
    AdsMediationLocalSdk slow(AdsMediationLocalSdk::ExecutableTimings());
    bool loaded = false;
    slow.interstitial.loaded.Add([&](const std::string&) { loaded = true; });
    slow.LoadInterstitial("i1");
    // 10 frames of 0.05 s make 0.5 s, too early for the load; 20 more bring the total to 1.5 s, by
    // which time it must have arrived.
    Frames(10, 0.05f);
    EXPECT_FALSE(loaded);
    Frames(20, 0.05f);
    EXPECT_TRUE(loaded);
}

TEST_F(AdsMediationLocalSdkTest, ResultsPendingWhenTheSdkGoesAwayNeverCome) {
    int results = 0;
    {
        // The SDK is destroyed at the end of the block with its results still queued. The counter
        // lives outside, so a late callback in the three frames below would be counted.
        auto dropped = std::make_unique<AdsMediationLocalSdk>();
        dropped->interstitial.loaded.Add([&](const std::string&) { ++results; });
        dropped->InitializeSdk();
        dropped->LoadInterstitial("i1");
        dropped->LoadRewardedAd("r1");
        dropped->ShowRewardedAd("r1");
    }
    Frames(3);
    EXPECT_EQ(results, 0);
}

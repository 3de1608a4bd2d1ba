/*
 * Checks the ad types without showing an ad: how a unit's key is formed, which unit is picked from
 * a list, how the event dispatcher copes with handlers added and removed on other threads, which
 * floors the placement map keeps, and how a group passes a request to its members. Units carry
 * just a floor and a weight, and a fake provider gives fixed answers. The placement map is reached
 * through one shared instance, so entries put there are not confined to a test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "plugins/ads/AdDispatcher.h"
#include "plugins/ads/AdsEventDispatcher.h"
#include "plugins/ads/AdsPlacementEcpmMap.h"
#include "plugins/ads/GroupAdsProvider.h"

namespace {

using namespace Mirelkit;

AdsUnitPtr Unit(float floor, int weight) {
    auto unit = std::make_shared<AdsUnitDefine>();
    unit->m_EcpmFloor = floor;
    unit->m_Weight = weight;
    return unit;
}

// The first GetKey call fixes the key. With an empty parameter it is "@AdNetwork", and setting the
// parameter to "later" afterwards does not turn it into "later@AdNetwork".
TEST(AdsTypesTest, AUnitKeyIsParamAtNameAndKeptOnceComputed) {
    AdsUnitDefine unit;
    unit.m_PluginName = "AdNetwork";
    EXPECT_EQ(unit.GetKey(), "@AdNetwork");
    unit.m_PluginParam = "later";
    EXPECT_EQ(unit.GetKey(), "@AdNetwork");
    EXPECT_TRUE(unit.m_DestorySelf);
}

TEST(AdsTypesTest, PickingTakesTheHighestFloorThenTheHighestWeight) {
    const AdsUnitPtr low = Unit(1.5f, 9);
    const AdsUnitPtr high = Unit(2.0f, 1);
    const AdsUnitPtr highHeavy = Unit(2.0f, 5);
    std::vector<AdsUnitPtr> list{low, high, highHeavy};
    // Floor 2.0 beats 1.5 even though the lower unit has weight 9; between the two units at 2.0,
    // weight 5 beats 1. Passing true also takes the picked unit out of the caller's list.
    EXPECT_EQ(AdDispatcher::PickAdsUnitDefine(list, true), highHeavy);
    // With highHeavy gone, high is the best left. Passing false keeps it in the list, which ends
    // up ordered best first.
    EXPECT_EQ(AdDispatcher::PickAdsUnitDefine(list, false), high);
    EXPECT_EQ(list, (std::vector<AdsUnitPtr>{high, low}));
    std::vector<AdsUnitPtr> empty;
    EXPECT_EQ(AdDispatcher::PickAdsUnitDefine(empty, true), nullptr);
}

TEST(AdsTypesTest, SubscribersComeAndGoFromOtherThreadsWhileEventsAreRaised) {
    constexpr int kThreads = 8;
    constexpr int kEach = 200;
    AdsEventDispatcher dispatcher;
    std::atomic<int> watched{0};
    dispatcher.ProcessAdsWatched(nullptr);  // nobody subscribed yet
    // Sized before the threads start, so each thread writes its own slots and the vector never
    // reallocates under them: thread 2 at i = 5 writes slot 405.
    std::vector<AtomicEvent<const AdsUnitPtr&>::Token> tokens(kThreads * kEach);
    {
        // Joined however the block is left, so a failure is reported instead of ending the process.
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < kEach; ++i) {
                    dispatcher.onAdsWatched.Remove(dispatcher.onAdsWatched.Add([](const AdsUnitPtr&) {}));
                    tokens[t * kEach + i] = dispatcher.onAdsWatched.Add([&](const AdsUnitPtr&) { ++watched; });
                }
            });
        }
        for (int i = 0; i < 100; ++i) EXPECT_NO_THROW(dispatcher.ProcessAdsWatched(nullptr));
    }
    // Every subscriber that raced for the list is there once, with its own handler.
    watched = 0;
    // By now the adding threads are joined, so this single raise must reach exactly 8 * 200 = 1600
    // handlers; raises during the race reached an unpredictable number.
    ASSERT_NO_THROW(dispatcher.ProcessAdsWatched(nullptr));
    EXPECT_EQ(watched, kThreads * kEach);
    EXPECT_EQ(dispatcher.onAdsWatched.Count(), static_cast<size_t>(kThreads * kEach));
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < kEach; ++i) dispatcher.onAdsWatched.Remove(tokens[t * kEach + i]);
            });
        }
    }
    EXPECT_EQ(dispatcher.onAdsWatched.Count(), 0u);
}

TEST(AdsTypesTest, ThePlacementMapIgnoresPlacementZeroAndAnswersZeroForUnknownOnes) {
    AdsPlacementEcpmMap& map = AdsPlacementEcpmMap::Instance();
    map.Put("0", 3);
    map.Put("p1", 1.5f);
    EXPECT_EQ(map.GetEcpmFloor("0"), 0);
    EXPECT_EQ(map.GetEcpmFloor(""), 0);
    EXPECT_FLOAT_EQ(map.GetEcpmFloor("p1"), 1.5f);
}

// Gives the same answer for playing and readiness, and counts the play requests so a test can see
// which members were asked.
class FakeProvider : public IAdsProvider {
public:
    explicit FakeProvider(bool starts) : starts(starts) {}
    void Initialize() override {}
    bool PlayAds(const AdsUnitPtr&) override {
        ++plays;
        return starts;
    }
    bool DisposeAd(const AdsUnitPtr&) override { return false; }
    bool IsAdsReady(const AdsUnitPtr&) override { return starts; }
    std::vector<AdsUnitPtr> PreloadAds() override { return {Unit(0, 0)}; }
    void DisposePlugin(const std::string&) override {}

    bool starts;
    int plays = 0;
};

TEST(AdsTypesTest, AGroupPlaysAtTheFirstMemberThatStartsAndPreloadsThemAll) {
    GroupAdsProvider group;
    auto refuses = std::make_shared<FakeProvider>(false);
    auto starts = std::make_shared<FakeProvider>(true);
    auto after = std::make_shared<FakeProvider>(true);
    group.AddService(refuses);
    group.AddService(starts);
    group.AddService(after);
    EXPECT_TRUE(group.PlayAds(Unit(0, 0)));
    EXPECT_EQ(refuses->plays, 1);
    EXPECT_EQ(starts->plays, 1);
    EXPECT_EQ(after->plays, 0);
    // The first member is not ready, so the group does not need all of its members to be.
    EXPECT_TRUE(group.IsAdsReady(Unit(0, 0)));
    EXPECT_EQ(group.PreloadAds().size(), 3u);
    EXPECT_FALSE(GroupAdsProvider{}.PlayAds(Unit(0, 0)));
}

}  // namespace

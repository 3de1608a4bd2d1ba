/*
 * Drives the ad policy to both of its limits, the shop watch cap and the interstitial cooldown,
 * then runs the panel's ResetAds row and expects both to be lifted at once. One ad row goes to the
 * fixture and to the table rows, so the two agree on cap and cooldown.
 */
#include <gtest/gtest.h>

#include "DebugPanelFixture.h"
#include "monetisation/AdsPolicyFixture.h"

namespace {

// The debug panel over the ad policy, with a shop cap of 2 and a 60 s interstitial cooldown.
class DebugPanelAdsTest : public AdsPolicyFixture<DebugPanelFixture> {
protected:
    static constexpr const char* kAdsRow = R"({"id":1,"VAdsShopMax":2,"XAdsCD":60,"AdsRoom":0})";

    DebugPanelAdsTest() : AdsPolicyFixture<DebugPanelFixture>(kAdsRow) {
        UseRows({Row(1, "Ads", "ResetAds")}, {{"adsconfig", std::string("[") + kAdsRow + "]"}});
    }
};

TEST_F(DebugPanelAdsTest, ResetAdsZeroesTheCountersAndEndsTheCooldown) {
    CloseInterstitialShows();
    ASSERT_TRUE(policy->TryShowInterstitial(GamePosition::OnCommitEnd));
    // After this step the 60 s cooldown must still be running, or the later interstitial check
    // would prove nothing about the reset.
    Advance(3000);
    ASSERT_TRUE(Watch(GamePosition::InShopWatchAds));
    ASSERT_TRUE(Watch(GamePosition::InShopWatchAds));
    EXPECT_FALSE(policy->CanShowRewardVideo(GamePosition::InShopWatchAds)) << "capped";
    ASSERT_FALSE(policy->CanShowInterstitial(GamePosition::OnCommitEnd)) << "in cooldown";

    const auto panel = OpenPanel();
    RunRow(panel, "Ads", 0);
    EXPECT_EQ(Counter("InShopWatchAds"), 0);
    EXPECT_TRUE(policy->CanShowRewardVideo(GamePosition::InShopWatchAds));
    EXPECT_TRUE(policy->CanShowInterstitial(GamePosition::OnCommitEnd));
    EXPECT_EQ(Console(panel), "\n1 client method [ResetAds] called");
}

}  // namespace

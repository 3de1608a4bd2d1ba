#include <gtest/gtest.h>

#include <string>

#include "AdsPolicyFixture.h"
#include "monetisation/MonetisationCommitRoadOffers.h"

namespace {

using AdPlace = CommitRoadOffers::AdPlace;

// The voting reward's placement reaches the ad policy as VotingAds: its cap gates the offer, the video plays
// and counts there, and the server's advert reward is the rating one.
TEST_F(AdsPolicyTest, TheScreensOffersAskThePolicyAtTheVotingPlacement) {
    MonetisationCommitRoadOffers offers;
    EXPECT_TRUE(offers.CanShowRewardVideo(AdPlace::VotingAds));
    bool finished = false;
    NextVideo(true);
    ASSERT_TRUE(offers.TryShowRewardedVideo(AdPlace::VotingAds, [&] { finished = true; }));
    Advance(2500);
    EXPECT_TRUE(finished);
    EXPECT_EQ(Counter("VotingAds"), 1);
    offers.GetWatchVideoServerReward(AdPlace::VotingAds);
    ASSERT_TRUE(Until([&] { return !Received<CEventReward>().empty(); }));
    EXPECT_EQ(Received<CEventReward>()[0].event_type(), RATING_AD);

    for (int watched = 1; watched < 3; ++watched) ASSERT_TRUE(Watch(GamePosition::VotingAds));
    EXPECT_FALSE(offers.CanShowRewardVideo(AdPlace::VotingAds)) << "the voting cap of the row is 3";
}

}  // namespace

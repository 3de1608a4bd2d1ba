/*
 * Answers the requests of the commit screens by passing them to the piggy bank activity, the ad
 * subsystem and the share helper, holding no state of its own. The current bank or ad subsystem is
 * looked up again on each call, so either may appear or go away between calls. While one is
 * absent, its queries give none, false or zero and its actions do nothing.
 */
#include "monetisation/MonetisationCommitRoadOffers.h"

#include <algorithm>

#include "monetisation/activities/NewActivityPigBank.h"
#include "monetisation/ads/AdsSubsystem.h"
#include "plugins/share/ShareUtils.h"

namespace {

// The cast goes through int, so each AdPlace must have the same number as the GamePosition it
// stands for; renumbering one enum alone would send ads to the wrong position.
GamePosition PositionOf(CommitRoadOffers::AdPlace place) {
    return static_cast<GamePosition>(static_cast<int>(place));
}

}  // namespace

void MonetisationCommitRoadOffers::Install() {
    CommitRoadOffers::Install(std::make_shared<MonetisationCommitRoadOffers>());
}

std::optional<CommitRoadOffers::PigBank> MonetisationCommitRoadOffers::GetPigBank() {
    const std::shared_ptr<NewActivityPigBank> bank = NewActivityPigBank::Current();
    if (!bank) return std::nullopt;
    // The values are copied at the time of the call and don't follow the bank afterwards. The
    // maximum is clamped before the unsigned cast, because -1 would otherwise become 4294967295.
    return PigBank{.State = static_cast<ActivityState>(bank->ActivityState),
                   .ActivityId = bank->ActivityId,
                   .NowPigValue = bank->GetNowPigValue(),
                   .NowScaleValue = bank->GetNowScaleValue(),
                   .NowMaxValue = static_cast<uint32_t>(std::max(0, bank->GetNowMaxValue())),
                   .IsNowLevelMax = bank->IsNowLevelMax()};
}

void MonetisationCommitRoadOffers::OpenUIPiggyBankReward() {
    if (const std::shared_ptr<NewActivityPigBank> bank = NewActivityPigBank::Current())
        bank->OpenUIPiggyBankReward();
}

bool MonetisationCommitRoadOffers::CanShowRewardVideo(AdPlace place) {
    return AdsSubsystem::Instance && AdsSubsystem::Instance->CanShowRewardVideo(PositionOf(place));
}

int MonetisationCommitRoadOffers::GetRewardBufferCount() {
    return AdsSubsystem::Instance ? AdsSubsystem::Instance->GetRewardBufferCount() : 0;
}

bool MonetisationCommitRoadOffers::TryShowInterstitial(AdPlace place) {
    return AdsSubsystem::Instance && AdsSubsystem::Instance->TryShowInterstitial(PositionOf(place));
}

// Without an ad subsystem this returns false and drops the callback uncalled, so a caller must not
// wait for it in that case.
bool MonetisationCommitRoadOffers::TryShowRewardedVideo(AdPlace place, Callback onFinishedWatchVideo) {
    return AdsSubsystem::Instance &&
           AdsSubsystem::Instance->TryShowRewardedVideo(PositionOf(place), std::move(onFinishedWatchVideo));
}

void MonetisationCommitRoadOffers::GetWatchVideoServerReward(AdPlace place) {
    if (AdsSubsystem::Instance) AdsSubsystem::Instance->GetWatchVideoServerReward(PositionOf(place));
}

void MonetisationCommitRoadOffers::ShareImg(const std::shared_ptr<engine::Texture2D>& texture,
                                            const std::string& title, const std::string& content,
                                            const std::string& subject) {
    ShareUtils::ShareImg(texture, title, content, subject);
}

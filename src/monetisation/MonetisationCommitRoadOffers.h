#pragma once

#include <memory>
#include <optional>
#include <string>

#include "screens/roompage/CommitRoadOffers.h"

// What the room page, the commit-result panel and the voting screen ask of this layer and the plug-ins: the
// piggy-bank activity, the ad policy and the share sheet.
class MonetisationCommitRoadOffers : public CommitRoadOffers {
public:
    // Installs one for the game screens.
    static void Install();

    std::optional<PigBank> GetPigBank() override;
    void OpenUIPiggyBankReward() override;
    bool CanShowRewardVideo(AdPlace place) override;
    int GetRewardBufferCount() override;
    bool TryShowInterstitial(AdPlace place) override;
    bool TryShowRewardedVideo(AdPlace place, Callback onFinishedWatchVideo) override;
    void GetWatchVideoServerReward(AdPlace place) override;
    void ShareImg(const std::shared_ptr<engine::Texture2D>& texture, const std::string& title,
                  const std::string& content, const std::string& subject) override;
};

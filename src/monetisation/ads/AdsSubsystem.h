#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "assets/tables/rows/TableAdsConfig.h"
#include "framework/GlobalSystem.h"
#include "framework/ILoadRes.h"
#include "framework/IOnGameResReady.h"
#include "game/player/ShopMonetisation.h"
#include "monetisation/ads/GamePosition.h"
#include "monetisation/ui/InHomeBottomMonetisation.h"
#include "platform/engine/TypeName.h"

class Goods;

namespace Mirelkit {
class AdsManager;
}

// The game's ad policy. Every screen asks it with a GamePosition whether a rewarded video or an
// interstitial may be shown; it decides from the ad configuration (row 1 of the table, or the server's
// "ad/config", whichever came later), the player's progress, the daily caps and the ads core's readiness,
// plays through the plug-in root's core, counts earned videos per placement and per item type in stored
// settings (reset lazily by the first cap check more than 20 h after the last reset), and runs the reward
// flows after a video. Nothing is offered until the lobby's bottom bar has opened (Open). A failure inside
// a gate or a show is logged and refuses. The cooldown and the skip flag live only for the run.
// Main thread only; the core calls back on the main thread.
class AdsSubsystem : public GlobalSystem<AdsSubsystem>,
                     public ILoadRes,
                     public IOnGameResReady,
                     public ShopMonetisation {
public:
    using Action = std::function<void()>;
    using Recall = std::function<void(const std::any& serverData)>;

    static constexpr const char* AD_CLIENT_KEY = "ad/config";
    static constexpr const char* AD_WEIGHT_KEY = "ad/global";
    static constexpr const char* AD_INTERSTITIAL_WEIGHT_KEY = "ad/globalinterstitial";
    static constexpr int ADS_LIMIT_RESET_INVERTAL_HOUR = 20;
    static constexpr const char* LAST_RESET_TIME_KEY = "ads_last_reset_time";
    static constexpr const char* ADS_COUNTER_KEY = "ads_counter_{0}";
    static constexpr const char* ITEM_TYPE_WATCH_ADS_COUNTER_KEY = "ads_item_type_{0}_counter";
    static constexpr int ADS_INFINITE_LIMIT = 999;

    // Set by the lobby's bottom bar when it opens; nothing sets it back.
    bool Open = false;

    // Empties the hooks it filled.
    ~AdsSubsystem() override;
    // Asks for the server's client configuration and does not wait for it.
    engine::Routine GameStartLoad(float start, float end) override;
    // Reads row 1 of the table, and fills the pause manager's interstitial hook and the purchase flow's
    // seam.
    void OnGameResReady() override;

    const std::optional<TableAdsConfig>& GetAdsConfig() const { return _adsCfg; }

    bool CanShowRewardVideo(GamePosition pos);
    // False when refused; else the video plays and onFinishedWatchVideo runs once the reward is earned.
    bool TryShowRewardedVideo(GamePosition pos, Action onFinishedWatchVideo);
    bool IsRewardVideoReady() const;
    int GetRewardBufferCount() const;

    // False when skipped or refused; every attempt that is not skipped makes the next one skip.
    bool TryShowInterstitial(GamePosition pos);
    bool CanShowInterstitial(GamePosition pos);
    bool IsInterstitialReady() const;
    int GetInterstitialBufferCount() const;
    void ClearInterstitialCD() { _lastInterstitialTime = 0; }
    // Reading returns the flag and clears it.
    bool BanInterstitialOnce();
    void BanInterstitialOnce(bool ban) { _banInterstitialOnce = ban; }

    // The daily reset: now as the reset time, every counter zeroed, saved.
    void ResetRewardVideo();
    // The server reward of the last rewarded video's placement (not of `position`).
    void GetWatchVideoServerReward(GamePosition position);
    // AfterPurchaseAds and DailyAwardAds ask the server; the recall hears whether it granted the reward.
    void GetVideoReward(int32_t itemId, GamePosition position, Recall recall);

    // The free item of a node.
    void OnLackResAndNotWannaBuy(const std::shared_ptr<Goods>& goods, int32_t roomId, int32_t nodeId) override;
    bool CanGotByWatchAds(const std::shared_ptr<Goods>& goods);
    void OnItemShortWatchAdsFinished(const std::shared_ptr<Goods>& goods, int32_t roomId, int32_t nodeId);
    // More copies after a purchase.
    void OnBuyItemSuccess(int32_t itemId) override;
    void GetVideoRewardFinished(const std::any& success, int32_t itemId);
    // The shop window's gem page, and its cash and energy page.
    void PopupGem(int32_t currentRoomId, std::function<void()> onCancel) override;
    void PopupCash(int32_t currentRoomId) override;

    // Where the reward flows show themselves: the offer and result windows, and the furniture store's
    // owned count (nothing until the store screen fills it). Tests replace them.
    struct RewardScreens {
        std::function<void(GamePosition pos, int32_t itemId, const std::string& title, const std::string& content,
                           const std::string& tips, const std::string& btnText, Action onFinishedWatchAds)>
            openOffer;
        std::function<void(int32_t itemId, bool showAmont, bool showVidoSign, const std::string& txtTitle,
                           const std::string& txtContent)>
            openResult;
        std::function<void(int32_t itemId)> setGoodsCountShow;
    };
    void SetRewardScreens(RewardScreens screens) { _screens = std::move(screens); }

    // The finished-design count stands in for the player's progress together with today's commits;
    // tests replace where today's commits are read from.
    using CommitCountSource = std::function<uint32_t()>;
    void SetTodayCommitCountSource(CommitCountSource source) { _todayCommits = std::move(source); }

private:
    // The lobby's reach into the policy: Open, and the daily award's video and its server reward.
    void FillLobbyHooks();
    static void EmptyLobbyHooks();
    void _UpdateAdConfigs();
    void _OnClientConfig(const std::string& json);
    bool _IsBelowMinimumProgress() const;
    bool _CheckReachRewardVideoLimit(GamePosition pos);
    bool _IsIntersititailInCD() const;
    void _RewardedVideoCallBack();
    void _ReportServerReward(const std::string& rewardText, const std::string& data1) const;
    static std::string ItemTypeCounterKey(int32_t itemType);
    static RewardScreens DefaultScreens();
    static std::shared_ptr<Mirelkit::AdsManager> Core();

    std::optional<TableAdsConfig> _adsCfg;
    double _lastInterstitialTime = 0;
    bool _banInterstitialOnce = false;
    GamePosition _lastVideoPosition = GamePosition::OnLoadingEnd;
    Action _onFinishedWatchVideo;
    CommitCountSource _todayCommits;
    RewardScreens _screens = DefaultScreens();
    // Filled beside the shop seam: the decorating screen's energy shortage and open bar.
    InHomeBottomMonetisation _inHomeBottom;
};

ENGINE_TYPE_NAME(AdsSubsystem, "AdsSubsystem")

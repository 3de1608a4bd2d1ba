#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/timing/DelayActionManager.h"
#include "platform/services/AdsMediationSdk.h"
#include "plugins/ads/AdsEventDispatcher.h"
#include "plugins/ads/IAdsProvider.h"
#include "plugins/config/AdNetworkConfigInfo.h"
#include "plugins/config/PluginsInfoManager.h"

namespace Mirelkit {

// The ad provider over the ads mediation SDK: one interstitial and one rewarded unit id, the first of
// the record's Android lists. Each unit loads once the SDK has started and again after every close,
// display failure and load failure, and whenever a show finds its ad not ready; loads of one unit id are
// debounced by kLoadDebounceMs on the main thread. A show's events are reported with the unit the core
// asked to play; its reward is reported watched once, whether it comes before or after the close.
// Main thread only: the SDK calls back on it.
class AdNetworkPlugin : public IAdsProvider {
public:
    static constexpr const char* kVersion = "1.0";
    static constexpr int kLoadDebounceMs = 2000;
    // The failure code of a show the SDK could not display.
    static constexpr int kDisplayFailedErr = 8;

    // All must outlive the adapter.
    AdNetworkPlugin(std::shared_ptr<AdsEventDispatcher> dispatcher, const PluginsInfoManager& plugins,
                    std::shared_ptr<engine::AdsMediationSdk> sdk, MirelSDK::DelayActionManager& debounce);

    // Without the record: an error line and the adapter stays idle. Throws std::runtime_error when a
    // unit list is empty (then the SDK is not started).
    void Initialize() override;
    bool PlayAds(const AdsUnitPtr& unit) override;
    bool IsAdsReady(const AdsUnitPtr& unit) override;
    // Nothing: loading starts by itself.
    std::vector<AdsUnitPtr> PreloadAds() override { return {}; }
    // Not supported: throw std::logic_error.
    bool DisposeAd(const AdsUnitPtr& unit) override;
    void DisposePlugin(const std::string& pluginName) override;

    void LoadInterstitial();
    void LoadRewardedAd();

private:
    // The show in progress of one kind.
    struct Show {
        AdsUnitPtr unit;
        bool hidden = false;
        bool rewardReported = false;
    };

    void OnSdkInitialized();
    void SubscribeInterstitial();
    void SubscribeRewarded();
    // Loaded, load failed, display failed, displayed and clicked: alike for both kinds.
    void SubscribeCommon(engine::AdsMediationSdk::AdCallbacks& callbacks, AD_Type type, Show& show,
                         void (AdNetworkPlugin::*load)(), const char* loadFailedText);
    void OnRewardReceived();
    void OnRewardedHidden();
    // Reports the rewarded show watched, once.
    void ReportWatched();
    void ReportDisplayFailed(Show& show, AD_Type type, int errorCode);
    // The unit of the kind's current show; a new unit when there is none.
    AdsUnitPtr ShownUnit(const Show& show, AD_Type type) const;
    AdsUnitPtr NewUnit(AD_Type type) const;
    using SdkLoad = void (engine::AdsMediationSdk::*)(const std::string&);
    void LoadLater(const std::string& adUnitId, SdkLoad load);
    // `handler` as an SDK callback that does nothing once the adapter is gone.
    template <class Handler>
    auto Guarded(Handler handler);

    std::shared_ptr<AdsEventDispatcher> _dispatcher;
    const PluginsInfoManager& _plugins;
    std::shared_ptr<engine::AdsMediationSdk> _sdk;
    MirelSDK::DelayActionManager& _debounce;
    std::shared_ptr<AdNetworkConfigInfo> m_ConfigInfo;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    // The SDK reported the reward of the rewarded ad being shown.
    bool m_Need_Reward = false;
    Show _interstitialShow;
    Show _rewardedShow;
    // Lives while the adapter does; the SDK's callbacks hold it weakly.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Mirelkit

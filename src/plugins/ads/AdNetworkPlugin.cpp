/*
 * Connects the mediation SDK's callbacks to the dispatcher and keeps one interstitial and one
 * rewarded ad loading. Initialize reads the unit ids and starts the SDK; its initialized callback
 * then subscribes the ad events and asks for the first loads. PlayAds records the unit in a Show
 * before handing over to the SDK, and later callbacks read that Show to report the right unit. For
 * rewarded ads, the Show's flags and m_Need_Reward together decide when the reward is reported.
 * Load requests go through LoadLater, which debounces them.
 */
#include "plugins/ads/AdNetworkPlugin.h"

#include <stdexcept>
#include <utility>

#include "net/account/Constants.h"
#include "platform/engine/Log.h"
#include "plugins/ads/AdsManager.h"

namespace Mirelkit {

AdNetworkPlugin::AdNetworkPlugin(std::shared_ptr<AdsEventDispatcher> dispatcher,
                                 const PluginsInfoManager& plugins, std::shared_ptr<engine::AdsMediationSdk> sdk,
                                 MirelSDK::DelayActionManager& debounce)
    : _dispatcher(std::move(dispatcher)), _plugins(plugins), _sdk(std::move(sdk)), _debounce(debounce) {}

// Handlers capture the adapter by raw pointer, and this wrapper keeps them from using it after its
// end: _alive dies with the adapter, so the weak pointer no longer locks. The generic arguments
// let one wrapper fit callbacks of different signatures. The return type is deduced, so this
// definition must stand before its first use.
template <class Handler>
auto AdNetworkPlugin::Guarded(Handler handler) {
    return [alive = std::weak_ptr<bool>(_alive), handler](const auto&... args) {
        if (alive.lock()) handler(args...);
    };
}

void AdNetworkPlugin::Initialize() {
    // Added before InitializeSdk, so that the start cannot complete unheard.
    _sdk->initialized.Add(Guarded([this] { OnSdkInitialized(); }));
    m_ConfigInfo = _plugins.GetPluginConfig<AdNetworkConfigInfo>(Constants::AdNetwork);
    if (!m_ConfigInfo) {
        engine::Log::Error("AdNetworkPlugin: the plug-in configuration has no AdNetwork record; no ads load");
        return;
    }
    m_PluginDefine.m_PluginName = Constants::AdNetwork;
    m_PluginDefine.m_PluginVersion = kVersion;
    const auto& interstitials = m_ConfigInfo->AndroidInterstitialPlacementsWithEcpmFloor;
    const auto& rewarded = m_ConfigInfo->AndroidRewardedPlacementsWithEcpmFloor;
    // Both lists are checked before front() is called on them and before the SDK gets its key.
    if (interstitials.empty())
        throw std::runtime_error("AdNetworkPlugin: the AdNetwork record has no interstitial unit");
    if (rewarded.empty())
        throw std::runtime_error("AdNetworkPlugin: the AdNetwork record has no rewarded unit");
    interstitialAdUnitId = interstitials.front().key;
    rewardedAdUnitId = rewarded.front().key;
    _sdk->SetSdkKey(m_ConfigInfo->SDKKey);
    _sdk->InitializeSdk();
}

void AdNetworkPlugin::OnSdkInitialized() {
    // Each kind is subscribed before its load is requested, so the first result finds its handlers
    // in place.
    SubscribeInterstitial();
    LoadInterstitial();
    SubscribeRewarded();
    LoadRewardedAd();
}

void AdNetworkPlugin::SubscribeInterstitial() {
    SubscribeCommon(_sdk->interstitial, AD_Type::Interstitial, _interstitialShow,
                    &AdNetworkPlugin::LoadInterstitial, "interstitial load failed");
    _sdk->interstitial.hidden.Add(Guarded([this](const std::string&) {
        LoadInterstitial();
        _interstitialShow.hidden = true;
        _dispatcher->ProcessAdsPlayFinished(ShownUnit(_interstitialShow, AD_Type::Interstitial),
                                            std::nullopt);
    }));
}

void AdNetworkPlugin::SubscribeRewarded() {
    SubscribeCommon(_sdk->rewarded, AD_Type::RewardVideo, _rewardedShow, &AdNetworkPlugin::LoadRewardedAd,
                    "rewarded ad load failed");
    _sdk->rewarded.receivedReward.Add(
        Guarded([this](const std::string&, const std::string&, int) { OnRewardReceived(); }));
    _sdk->rewarded.hidden.Add(Guarded([this](const std::string&) { OnRewardedHidden(); }));
}

void AdNetworkPlugin::SubscribeCommon(engine::AdsMediationSdk::AdCallbacks& callbacks, AD_Type type,
                                      Show& show, void (AdNetworkPlugin::*load)(),
                                      const char* loadFailedText) {
    // A load belongs to no show yet, so its result is reported with a new unit rather than the one
    // last played.
    callbacks.loaded.Add(Guarded(
        [this, type](const std::string&) { _dispatcher->ProcessAdsLoaded(NewUnit(type), std::nullopt); }));
    // A failed load asks for another at once, without a limit on attempts; the debounce in
    // LoadLater is what spaces them.
    callbacks.loadFailed.Add(Guarded([this, type, load, loadFailedText](const std::string&, int) {
        _dispatcher->ProcessAdsLoaded(NewUnit(type), SDKError{Constants::kErrorUnknown, 0, loadFailedText});
        (this->*load)();
    }));
    // The Show is captured by reference. It is a member of the adapter, so it is valid whenever
    // Guarded lets the handler run.
    callbacks.displayFailed.Add(Guarded([this, type, load, &show](const std::string&, int code) {
        ReportDisplayFailed(show, type, code);
        (this->*load)();
    }));
    // Impressions and clicks go straight to AdsManager and need only the ad type, not the unit.
    callbacks.displayed.Add(
        Guarded([type](const std::string&) { AdsManager::LogAdEvent(type, AD_Event_Type::Impression); }));
    callbacks.clicked.Add(
        Guarded([type](const std::string&) { AdsManager::LogAdEvent(type, AD_Event_Type::Click); }));
}

// If the ad is still open, this only sets the flag and OnRewardedHidden reports the reward later.
void AdNetworkPlugin::OnRewardReceived() {
    m_Need_Reward = true;
    // A reward that comes after the close is still this show's.
    if (_rewardedShow.hidden) ReportWatched();
}

void AdNetworkPlugin::OnRewardedHidden() {
    // Marked first, so a reward arriving from here on is reported directly. The finish is reported
    // before the reward in either order of callbacks: reward then close gives finished, watched
    // here; close then reward gives finished here and watched from OnRewardReceived.
    _rewardedShow.hidden = true;
    _dispatcher->ProcessAdsPlayFinished(ShownUnit(_rewardedShow, AD_Type::RewardVideo), std::nullopt);
    if (m_Need_Reward) ReportWatched();
    LoadRewardedAd();
}

void AdNetworkPlugin::ReportWatched() {
    if (_rewardedShow.rewardReported) return;
    // Set before the dispatcher is called, so a second reward callback for the same show returns
    // early. PlayAds clears it with the next show.
    _rewardedShow.rewardReported = true;
    _dispatcher->ProcessAdsWatched(ShownUnit(_rewardedShow, AD_Type::RewardVideo));
}

void AdNetworkPlugin::ReportDisplayFailed(Show& show, AD_Type type, int errorCode) {
    _dispatcher->ProcessAdsPlayFinished(ShownUnit(show, type),
                                        SDKError{kDisplayFailedErr, -1, std::to_string(errorCode)});
}

// True means the SDK was asked to show the ad, not that it appeared; a failure to display arrives
// later through displayFailed. A null unit or a type other than these two gives false.
bool AdNetworkPlugin::PlayAds(const AdsUnitPtr& unit) {
    if (!unit) return false;
    if (unit->m_Type == AD_Type::RewardVideo) {
        if (!_sdk->IsRewardedAdReady(rewardedAdUnitId)) {
            LoadRewardedAd();
            return false;
        }
        // The state of the last show is reset before the SDK is called, so callbacks of the new
        // show never meet old flags. Assigning {unit} also returns hidden and rewardReported to
        // false.
        m_Need_Reward = false;
        _rewardedShow = {unit};
        _sdk->ShowRewardedAd(rewardedAdUnitId);
        return true;
    }
    if (unit->m_Type == AD_Type::Interstitial) {
        if (!_sdk->IsInterstitialReady(interstitialAdUnitId)) {
            LoadInterstitial();
            return false;
        }
        _interstitialShow = {unit};
        _sdk->ShowInterstitial(interstitialAdUnitId);
        return true;
    }
    return false;
}

// Only asks the SDK; unlike PlayAds, it does not request a load when the ad is missing.
bool AdNetworkPlugin::IsAdsReady(const AdsUnitPtr& unit) {
    if (!unit) return false;
    if (unit->m_Type == AD_Type::RewardVideo) return _sdk->IsRewardedAdReady(rewardedAdUnitId);
    if (unit->m_Type == AD_Type::Interstitial) return _sdk->IsInterstitialReady(interstitialAdUnitId);
    return false;
}

bool AdNetworkPlugin::DisposeAd(const AdsUnitPtr&) {
    throw std::logic_error("AdNetworkPlugin.DisposeAd is not implemented");
}

void AdNetworkPlugin::DisposePlugin(const std::string&) {
    throw std::logic_error("AdNetworkPlugin.DisposePlugin is not implemented");
}

void AdNetworkPlugin::LoadInterstitial() {
    LoadLater(interstitialAdUnitId, &engine::AdsMediationSdk::LoadInterstitial);
}

void AdNetworkPlugin::LoadRewardedAd() {
    LoadLater(rewardedAdUnitId, &engine::AdsMediationSdk::LoadRewardedAd);
}

// The unit id is the debounce key, so requests for different ids do not displace each other. The
// action runs later, so it holds its own copy of the id and is guarded like the SDK callbacks.
void AdNetworkPlugin::LoadLater(const std::string& adUnitId, SdkLoad load) {
    _debounce.DebounceInMainThread(adUnitId, kLoadDebounceMs,
                                   Guarded([this, adUnitId, load] { ((*_sdk).*load)(adUnitId); }));
}

AdsUnitPtr AdNetworkPlugin::ShownUnit(const Show& show, AD_Type type) const {
    return show.unit ? show.unit : NewUnit(type);
}

// Sets only the type and the plug-in name; floor and weight keep the defaults of AdsUnitDefine.
AdsUnitPtr AdNetworkPlugin::NewUnit(AD_Type type) const {
    auto unit = std::make_shared<AdsUnitDefine>();
    unit->m_Type = type;
    unit->m_PluginName = Constants::AdNetwork;
    return unit;
}

}  // namespace Mirelkit

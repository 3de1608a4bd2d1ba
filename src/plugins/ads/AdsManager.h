#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/timing/TimerManager.h"
#include "net/account/SDKError.h"
#include "plugins/ads/AdsEventDispatcher.h"
#include "plugins/ads/CallbackActionQueue.h"
#include "plugins/ads/IAdsProvider.h"

namespace Mirelkit {

class AdConfig;

// The ads core: keeps the loaded interstitial and rewarded units in two ready lists, best first (by eCPM
// floor, then weight), plays the best unit on request and hands the results to the game on the main
// thread in its next per-frame update: the rewarded callback once the reward is earned, the interstitial
// callback once the ad has closed, each at most once per play. Every effect the game sees (callbacks,
// music resume, analytics ad events) runs from the callback queue, never inside a provider's event.
// Impressions and clicks go to the social login service when there is one.
// Main thread only, except the queue; providers report on the main thread.
class AdsManager : public std::enable_shared_from_this<AdsManager> {
public:
    using Action = std::function<void()>;
    using ProviderFactory = std::function<std::shared_ptr<IAdsProvider>(std::shared_ptr<AdsEventDispatcher>)>;

    // What the core is built on: the plug-in root's dispatcher, the ad configuration and the adapter.
    struct Sources {
        std::shared_ptr<AdsEventDispatcher> dispatcher;
        std::function<AdConfig&()> adConfig;
        ProviderFactory makeProvider;
    };

    // The provider name of the adapter over the ads mediation SDK, and its weight.
    static constexpr int kAdapterWeight = 100;

    // The process's core over the plug-in root's dispatcher, made on first use; a new engine gets its
    // tick again.
    static std::shared_ptr<AdsManager> Instance();
    // Drops the process's core (its providers with it); the next Instance makes a new one over the plug-in
    // root's dispatcher of that time.
    static void ForgetInstance();
    // A core whose Update runs as a tick of the tick service for as long as the core lives.
    static std::shared_ptr<AdsManager> Create(Sources sources);
    ~AdsManager();

    // Reads the ad configuration, starts the adapter and registers it, subscribes the handlers and loads.
    // Throws what the adapter's start throws (then nothing is subscribed).
    void Initialize(bool isLowPowerDevice);
    // Empties both ready lists and asks every provider to preload.
    void LoadAllAds();
    // The device is online and a unit is ready.
    bool IsInterstitialReady() const;
    bool IsRewardReady() const;
    int InterstitialBufferCount() const { return static_cast<int>(m_InterstitialReady.size()); }
    int RewardBufferCount() const { return static_cast<int>(m_RewardReady.size()); }
    // Plays the best interstitial; `callback` runs once it has closed (or was not shown).
    void PlayInterstitial(Action callback);
    // Plays the best rewarded unit when online; `callback` runs once the reward is earned. Nothing while
    // a rewarded unit is on screen.
    void PlayReward(Action callback);
    // "{provider} | {floor} | {weight}\n" per ready unit.
    std::string InterstitialStatus() const;
    std::string RewardVideoStatus() const;
    // Unsubscribes the handlers.
    void Clear();
    // The drain of the callback queue; an action's exception goes on to the tick service, and the rest
    // run next frame.
    void Update(float dt);

    void OnAdsLoadFinish(const AdsUnitPtr& unit, const std::optional<SDKError>& error);
    void OnAdsPlayFinish(const AdsUnitPtr& unit, const std::optional<SDKError>& error);
    void OnAdsAvailabilityChanged(const AdsUnitPtr& unit, bool newState);
    void OnAdsWatched(const AdsUnitPtr& unit);
    void OnAdsClick(const AdsUnitPtr& unit);
    void OnAdsImpression(const AdsUnitPtr& unit);

    // To the plug-in root's social login service; nothing without one.
    static void LogAdEvent(AD_Type adType, AD_Event_Type eventType);

private:
    // One play: the unit shown and the game's callback bound to it.
    struct Play {
        AdsUnitPtr unit;
        Action callback;
        bool onScreen = false;
    };
    enum class AdEventKind { Fill = 2, PlayStart = 3, PlayFinish = 4 };

    explicit AdsManager(Sources sources);
    void AttachToTicks();
    // Picks and shows the best unit of `ready` as `play`; false when nothing was started.
    void Start(std::vector<AdsUnitPtr>& ready, Play& play, Action callback);
    // The close of the unit: the interstitial's callback or the music resume, queued.
    void FinishEffects(const AdsUnitPtr& unit);
    void sendAdEvent(const AdsUnitPtr& unit, AdEventKind type);
    static void Remove(std::vector<AdsUnitPtr>& list, const AdsUnitPtr& unit);
    static std::string Status(const std::vector<AdsUnitPtr>& list);
    static bool Online();

    Sources _sources;
    CallbackActionQueue callbackActionQueue;
    Play m_InterstitialPlay;
    Play m_RewardPlay;
    std::vector<AdsUnitPtr> m_InterstitialReady;
    std::vector<AdsUnitPtr> m_RewardReady;
    std::map<std::string, std::shared_ptr<IAdsProvider>> m_PluginsMap;
    // Nothing reads it.
    std::unordered_map<std::shared_ptr<IAdsProvider>, int> m_ProviderWeightMap;
    std::vector<std::function<void()>> _unsubscribe;
    engine::Ref<MirelSDK::TimerManager> _ticks;
};

}  // namespace Mirelkit

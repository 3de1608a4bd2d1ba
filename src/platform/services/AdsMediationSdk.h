#pragma once

#include <memory>
#include <string>

#include "platform/engine/Event.h"

namespace engine {

// The ads mediation SDK: one key, one start, and per ad unit id a load, a readiness test and a show of a
// full-screen interstitial or rewarded ad. Results come as the callbacks below, on the main thread, in a
// frame after the call. Main thread only.
class AdsMediationSdk {
public:
    // The callbacks of one ad kind, each given the unit id.
    struct AdCallbacks {
        Event<const std::string&> loaded;
        Event<const std::string&, int> loadFailed;     // unit id, error code
        Event<const std::string&, int> displayFailed;  // unit id, error code
        Event<const std::string&> displayed;
        Event<const std::string&> clicked;
        Event<const std::string&> hidden;
    };
    struct RewardedCallbacks : AdCallbacks {
        Event<const std::string&, const std::string&, int> receivedReward;  // unit id, label, amount
    };

    virtual ~AdsMediationSdk() = default;

    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    // Later raises initialized.
    virtual void InitializeSdk() = 0;

    // Later raises loaded or loadFailed for the unit id.
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    // A loaded ad of the unit id can be shown now.
    virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) = 0;
    // Later raises displayed, clicked and hidden (a rewarded ad also receivedReward when earned), or
    // displayFailed.
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    Event<> initialized;
    AdCallbacks interstitial;
    RewardedCallbacks rewarded;

    // The SDK in use; an AdsMediationLocalSdk until set.
    static AdsMediationSdk& Current();
    // The service in use, shared: it stays alive for a holder after it is replaced.
    static std::shared_ptr<AdsMediationSdk> Shared();
    static void SetCurrent(std::shared_ptr<AdsMediationSdk> sdk);
};

}  // namespace engine

#pragma once

#include <optional>

#include "net/account/SDKError.h"
#include "plugins/ads/AdsUnitDefine.h"
#include "plugins/ads/AtomicEvent.h"

namespace Mirelkit {

// The hub through which the ad providers report to the ads core. The plug-in root creates it at start-up.
// Each Process… raises its event synchronously on the caller's thread; subscribing is safe from any
// thread.
class AdsEventDispatcher {
public:
    // A null error is a success.
    AtomicEvent<const AdsUnitPtr&, const std::optional<SDKError>&> onAdsLoadFinish;
    AtomicEvent<const AdsUnitPtr&, bool> onAdsAvailabilityChanged;
    AtomicEvent<const AdsUnitPtr&> onAdsImpression;
    AtomicEvent<const AdsUnitPtr&> onAdsWatched;
    // A null error is a normal close.
    AtomicEvent<const AdsUnitPtr&, const std::optional<SDKError>&> onAdsPlayFinish;
    AtomicEvent<const AdsUnitPtr&> onAdsClick;

    void ProcessAdsLoaded(const AdsUnitPtr& unit, const std::optional<SDKError>& error) {
        onAdsLoadFinish.Raise(unit, error);
    }
    void ProcessAdsAvailabilityChanged(const AdsUnitPtr& unit, bool newState) {
        onAdsAvailabilityChanged.Raise(unit, newState);
    }
    void ProcessAdsImpression(const AdsUnitPtr& unit) { onAdsImpression.Raise(unit); }
    void ProcessAdsWatched(const AdsUnitPtr& unit) { onAdsWatched.Raise(unit); }
    void ProcessAdsPlayFinished(const AdsUnitPtr& unit, const std::optional<SDKError>& error) {
        onAdsPlayFinish.Raise(unit, error);
    }
    void ProcessAdsClick(const AdsUnitPtr& unit) { onAdsClick.Raise(unit); }
};

}  // namespace Mirelkit

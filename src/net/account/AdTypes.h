#pragma once

namespace Mirelkit {

// The kinds of ads; only Interstitial and RewardVideo are acted on.
enum class AD_Type {
    Unknown = 0,
    Interstitial = 1,
    RewardVideo = 2,
    CrossPromotion = 3,
    Banner = 4,
    OfferWall = 5,
    Count = 6
};

// What happened to a shown ad.
enum class AD_Event_Type { Impression = 0, Click = 1 };

}  // namespace Mirelkit

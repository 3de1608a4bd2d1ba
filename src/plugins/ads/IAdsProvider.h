#pragma once

#include <string>
#include <vector>

#include "net/account/IServiceProvider.h"
#include "plugins/ads/AdsUnitDefine.h"

namespace Mirelkit {

enum class AD_PlayingProgress { Idle, Playing, Rewarded };

// An ad provider: loads its units by itself and reports them through the ad event dispatcher; the ads
// core plays them.
class IAdsProvider : public IServiceProvider {
public:
    virtual void Initialize() = 0;
    // True when the provider started showing the unit.
    virtual bool PlayAds(const AdsUnitPtr& unit) = 0;
    virtual bool DisposeAd(const AdsUnitPtr& unit) = 0;
    virtual bool IsAdsReady(const AdsUnitPtr& unit) = 0;
    // May be empty; the core ignores it (units arrive as load-finish events).
    virtual std::vector<AdsUnitPtr> PreloadAds() = 0;

    // "[AdProvider.Config myDefine:{define}]".
    std::string ToString() const { return "[AdProvider.Config myDefine:" + m_PluginDefine.ToString() + "]"; }

    // Offered to providers; the core reads none of them.
    int m_RewardWeight = 0;
    int m_InterstitialWeight = 0;
    int m_MaxRetryTimes = 0;
    float m_RetryCacheWaitSeconds = 0;
    float m_StartPlayAdsTime = 0;
    AD_PlayingProgress m_VideoPlayProgress = AD_PlayingProgress::Idle;
};

}  // namespace Mirelkit

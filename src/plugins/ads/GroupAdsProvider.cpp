/*
 * One loop visits the group's ad providers in order and stops when the visitor returns true, so
 * playing and readiness end at the first yes while preloading reaches every provider.
 */
#include "plugins/ads/GroupAdsProvider.h"

#include <memory>

namespace Mirelkit {

template <class Visit>
void GroupAdsProvider::ForEachAdsProvider(Visit&& visit) {
    for (const auto& service : m_AllService) {
        const auto provider = std::dynamic_pointer_cast<IAdsProvider>(service);
        if (provider && visit(*provider)) return;
    }
}

bool GroupAdsProvider::PlayAds(const AdsUnitPtr& unit) {
    bool started = false;
    // The assignment both records the answer and ends the walk when it is true; with no ad
    // provider it stays false.
    ForEachAdsProvider([&](IAdsProvider& provider) { return started = provider.PlayAds(unit); });
    return started;
}

bool GroupAdsProvider::IsAdsReady(const AdsUnitPtr& unit) {
    bool ready = false;
    ForEachAdsProvider([&](IAdsProvider& provider) { return ready = provider.IsAdsReady(unit); });
    return ready;
}

std::vector<AdsUnitPtr> GroupAdsProvider::PreloadAds() {
    std::vector<AdsUnitPtr> units;
    ForEachAdsProvider([&](IAdsProvider& provider) {
        for (AdsUnitPtr& unit : provider.PreloadAds()) units.push_back(std::move(unit));
        // False keeps the walk going to the next provider.
        return false;
    });
    return units;
}

}  // namespace Mirelkit

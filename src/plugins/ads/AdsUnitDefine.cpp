/*
 * Turns a unit's identity and type into text.
 */
#include "plugins/ads/AdsUnitDefine.h"

namespace Mirelkit {

const std::string& AdsUnitDefine::GetKey() {
    // Both fields must be set before the first call: "a" and "b" give "a@b", and later changes to
    // them do not show.
    if (!_key) _key = m_PluginParam + "@" + m_PluginName;
    return *_key;
}

std::string AdTypeName(AD_Type type) {
    switch (type) {
        case AD_Type::Unknown:
            return "Unknown";
        case AD_Type::Interstitial:
            return "Interstitial";
        case AD_Type::RewardVideo:
            return "RewardVideo";
        case AD_Type::CrossPromotion:
            return "CrossPromotion";
        case AD_Type::Banner:
            return "Banner";
        case AD_Type::OfferWall:
            return "OfferWall";
        case AD_Type::Count:
            return "Count";
    }
    // A value without a case above comes out as its decimal number.
    return std::to_string(static_cast<int>(type));
}

}  // namespace Mirelkit

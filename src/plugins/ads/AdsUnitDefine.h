#pragma once

#include <memory>
#include <optional>
#include <string>

#include "net/account/AdTypes.h"

namespace Mirelkit {

// One ad unit as a provider reports it. Units are compared by identity (shared pointers), never by value.
class AdsUnitDefine {
public:
    // The provider's parameter for this unit.
    std::string m_PluginParam;
    // The provider's name, as registered in the ads core.
    std::string m_PluginName;
    std::string m_Placement;
    AD_Type m_Type = AD_Type::Unknown;
    // Used up by being shown: its watch and finish take it out of its ready list, and only then does a
    // finish resume the music or run the interstitial callback.
    bool m_DestorySelf = true;
    float m_EcpmFloor = 0;
    int m_Weight = 0;

    // "{param}@{name}", computed on the first call and unchanged afterwards.
    const std::string& GetKey();

private:
    std::optional<std::string> _key;
};

using AdsUnitPtr = std::shared_ptr<AdsUnitDefine>;

// "Interstitial", "RewardVideo", …: the enumeration's member name.
std::string AdTypeName(AD_Type type);

}  // namespace Mirelkit

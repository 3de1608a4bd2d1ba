/*
 * Plain data records with no behaviour of their own, for the caller to fill in. Texts and lists
 * start empty.
 */
#pragma once

#include <string>
#include <vector>

#include "net/account/AdTypes.h"
#include "net/account/PluginDefine.h"
#include "plugins/ads/AdsUnitDefine.h"
#include "plugins/messages/ProductInfo.h"

namespace Mirelkit {

// The parameters and results of calls into native plug-ins.
struct PARAMLogin {
    std::vector<int> permissions;
    std::string context;
};

struct PARAMProductArray {
    std::vector<ProductInfo> infos;
};

struct PARAMPay {
    std::string productId;
    std::string desc;
    std::string payload;
    int count = 0;
};

struct PreloadAdsParam {
    std::string m_Placement;
    // Unknown until the caller picks a type, as a count of 0 in PARAMPay stands until one is set.
    AD_Type m_Type = AD_Type::Unknown;
};

struct RETPluginArray {
    std::vector<PluginDefine> allPlugins;
};

struct RETAdsUnitArray {
    std::vector<AdsUnitPtr> units;
};

}  // namespace Mirelkit

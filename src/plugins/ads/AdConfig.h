#pragma once

#include <string>

#include "assets/version/OrderedMap.h"
#include "plugins/config/AdsPluginInfoBase.h"
#include "plugins/config/PluginsInfoManager.h"

namespace Mirelkit {

// The ad-network weights, one table for rewarded units and one for interstitial units (only weights
// above 0 are kept), and the eCPM floor of each ad unit id. The tables come from their stored copies
// (enciphered JSON objects under AD_GLOBAL_KEY and AD_INTERSIT_GLOBAL), else from the plug-in
// configuration's ad-network records, and later from the server's remote ad configuration; every change
// is stored back. Main thread only.
class AdConfig {
public:
    using WeightTable = OrderedMap<int>;

    static constexpr const char* AD_GLOBAL_KEY = "ad/global";
    static constexpr const char* AD_INTERSIT_GLOBAL = "ad/globalinterstitial";
    static constexpr const char* AdGlobalKey = AD_GLOBAL_KEY;
    static constexpr const char* InterstitialKey = AD_INTERSIT_GLOBAL;

    // The process's configuration over the process's plug-in configuration, made on first use.
    static AdConfig& Instance();

    // Runs ReloadConfigs.
    explicit AdConfig(const PluginsInfoManager& plugins);

    // Each table from its stored text; when that is absent or not a JSON object of integers, from the
    // records with their floors. A stored object without a positive weight leaves its table as it is.
    // Both tables are stored back.
    void ReloadConfigs();
    // The remote tables: their positive weights replace the table, which is stored; nothing when none.
    void UpdateAdConfig(const WeightTable& newConfig);
    void UpdateInterstitialConfig(const WeightTable& newConfig);
    // Stores both tables (an empty one as {}).
    void SyncAdConfig();

    const WeightTable& GetAdWeight() const { return AdWeight; }
    const WeightTable& GetInterstitialWeight() const { return InterstitialWeight; }
    // 0 for an empty name or one not in the table.
    int GetAdWeightByPluginName(const std::string& name) const;
    int GetInterstitialWeightByPluginName(const std::string& name) const;
    // 0 for an empty id or one without a floor.
    float GetEcpmFloorByAdPlacementID(const std::string& placement) const;

private:
    using RecordWeight = int AdsPluginInfoBase::*;

    void ReloadTable(WeightTable& table, const char* key, RecordWeight weight);
    // False when the stored text is absent or unreadable (logged); else the table took its positive
    // weights, if it had any.
    bool ReadStoredTable(WeightTable& table, const char* key);
    void ReadRecords(WeightTable& table, RecordWeight weight);
    void ProcessEcpmInfo(const AdsPluginInfoBase& record);
    void Update(WeightTable& table, const WeightTable& newConfig);
    static void Store(const WeightTable& table, const char* key);

    const PluginsInfoManager& _plugins;
    WeightTable AdWeight;
    WeightTable InterstitialWeight;
    OrderedMap<float> AdUnitPlacementEcpmDic;
};

}  // namespace Mirelkit

/*
 * Keeps two weight tables and a map of eCPM floors in memory, with the tables mirrored in local
 * storage. A reload tries the stored text of each table first and falls back to the plug-in
 * records, which are also the source of the floors. Remote updates pass through the same filter
 * for positive weights, replace a whole table and then store both. Lookups read memory only and
 * answer 0 for what is unknown.
 */
#include "plugins/ads/AdConfig.h"

#include <array>
#include <mutex>

#include "framework/text/NumberParser.h"
#include "framework/utils/Utils.h"
#include "net/account/Constants.h"
#include "platform/engine/ExceptionText.h"
#include "platform/engine/Log.h"
#include "platform/json/Json.h"

namespace Mirelkit {

namespace {

// The ad networks whose records give the default weights, in the order they are read.
constexpr std::array kWeightedNetworks{
    Constants::Admob,    Constants::Chartboost,      Constants::IronSource,      Constants::EngineAds,
    Constants::AdColony, Constants::AudienceNetWork, Constants::MediationNetwork};

// The positive weights of `table`, in its order.
AdConfig::WeightTable PositiveWeights(const AdConfig::WeightTable& table) {
    AdConfig::WeightTable positive;
    for (const auto& [name, weight] : table)
        if (weight > 0) positive.Set(name, weight);
    return positive;
}

// A result of 0 can only mean an absent name, since the tables keep positive weights.
int WeightOf(const AdConfig::WeightTable& table, const std::string& name) {
    const int* weight = name.empty() ? nullptr : table.Find(name);
    return weight ? *weight : 0;
}

}  // namespace

AdConfig& AdConfig::Instance() {
    static std::mutex lock;
    std::lock_guard guard(lock);
    // Built on the first call, which also reads and stores the tables. It keeps a reference to the
    // plug-in configuration, not a copy.
    static AdConfig instance(PluginsInfoManager::Instance());
    return instance;
}

AdConfig::AdConfig(const PluginsInfoManager& plugins) : _plugins(plugins) {
    ReloadConfigs();
}

// The floor map is not cleared here. If both tables come from storage, no record is read and the
// floors stay as they were.
void AdConfig::ReloadConfigs() {
    ReloadTable(AdWeight, AD_GLOBAL_KEY, &AdsPluginInfoBase::adsWeight);
    ReloadTable(InterstitialWeight, AD_INTERSIT_GLOBAL, &AdsPluginInfoBase::interstitialWeight);
    SyncAdConfig();
}

void AdConfig::ReloadTable(WeightTable& table, const char* key, RecordWeight weight) {
    if (ReadStoredTable(table, key)) return;
    // Cleared only on the fallback path, so networks that have left the records do not linger in
    // the table.
    table.Clear();
    ReadRecords(table, weight);
}

bool AdConfig::ReadStoredTable(WeightTable& table, const char* key) {
    try {
        const std::string text = MirelSDK::Utils::ReadFromLocal(key, "");
        if (text.empty()) return false;
        // Parsed into a local table first, so text that fails halfway leaves the real table
        // untouched.
        WeightTable stored;
        engine::json::Codec<WeightTable>::Read(engine::json::Parse(text), stored);
        WeightTable positive = PositiveWeights(stored);
        // Stored {"A":5,"B":0} gives a table with A alone. Stored {} changes nothing but still
        // returns true, so the records are not consulted.
        if (!positive.empty()) table = std::move(positive);
        return true;
    } catch (...) {
        engine::Log::Error(std::string("AdConfig: the stored ") + key +
                           " is not a table of weights: " + engine::ExceptionText());
        return false;
    }
}

void AdConfig::ReadRecords(WeightTable& table, RecordWeight weight) {
    for (const char* network : kWeightedNetworks) {
        if (!_plugins.UsePlugin(network)) continue;
        const auto record = _plugins.GetPluginConfig<AdsPluginInfoBase>(network);
        // A network without a positive weight of this kind is skipped whole, so this pass takes no
        // floors from its record either.
        if (!record || (*record).*weight <= 0) continue;
        table.Set(network, (*record).*weight);
        ProcessEcpmInfo(*record);
    }
}

void AdConfig::ProcessEcpmInfo(const AdsPluginInfoBase& record) {
    // Only the Android interstitial list is read, for either table: the rewarded and iOS lists give no
    // floors. Kept as the game has it, since the floors are keyed by unit id and nothing orders by them.
    for (const KVPair& pair : record.AndroidInterstitialPlacementsWithEcpmFloor) {
        const std::optional<float> floor = NumberParser::ParseFloat(pair.value);
        // One malformed value costs only its own placement; the loop goes on with the next pair.
        if (!floor) {
            engine::Log::Error("placement " + pair.key + " ecpm value format error. value is " + pair.value +
                               ". error is Input string was not in a correct format.");
            continue;
        }
        AdUnitPlacementEcpmDic.Set(pair.key, *floor);
    }
}

void AdConfig::UpdateAdConfig(const WeightTable& newConfig) {
    Update(AdWeight, newConfig);
}

void AdConfig::UpdateInterstitialConfig(const WeightTable& newConfig) {
    Update(InterstitialWeight, newConfig);
}

void AdConfig::Update(WeightTable& table, const WeightTable& newConfig) {
    WeightTable positive = PositiveWeights(newConfig);
    // An update of {"A":0} keeps both the old table and its stored copy. An update of
    // {"A":3,"B":-1} leaves A alone: the table is replaced, not merged, so networks absent from
    // the update are dropped.
    if (positive.empty()) return;
    table = std::move(positive);
    SyncAdConfig();
}

void AdConfig::SyncAdConfig() {
    Store(AdWeight, AD_GLOBAL_KEY);
    Store(InterstitialWeight, AD_INTERSIT_GLOBAL);
}

void AdConfig::Store(const WeightTable& table, const char* key) {
    // Starting from an explicit object makes an empty table come out as {}.
    engine::json::Json json = engine::json::Json::object();
    for (const auto& [name, weight] : table) json[name] = weight;
    // A failed save is logged and goes no further, so the weights in memory stay in use.
    try {
        MirelSDK::Utils::SaveToLocal(key, engine::json::WriteCompact(json));
    } catch (...) {
        engine::Log::Error(std::string("AdConfig: cannot store ") + key + ": " + engine::ExceptionText());
    }
}

int AdConfig::GetAdWeightByPluginName(const std::string& name) const {
    return WeightOf(AdWeight, name);
}

int AdConfig::GetInterstitialWeightByPluginName(const std::string& name) const {
    return WeightOf(InterstitialWeight, name);
}

float AdConfig::GetEcpmFloorByAdPlacementID(const std::string& placement) const {
    const float* floor = placement.empty() ? nullptr : AdUnitPlacementEcpmDic.Find(placement);
    return floor ? *floor : 0;
}

}  // namespace Mirelkit

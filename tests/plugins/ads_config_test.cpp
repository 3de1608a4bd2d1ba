/*
 * Checks where AdConfig takes its weight tables and price floors from: the stored tables first,
 * the plug-in records when those are missing or unreadable, and later the remote tables, which
 * replace what is there. A test saves records, stores tables if it needs them and then calls Load,
 * which plays the part of a program start. It compares the table in memory as well as the JSON
 * text written back to the settings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AdsFixture.h"
#include "plugins/ads/AdConfig.h"
#include "plugins/config/AdmobConfigInfo.h"
#include "plugins/config/ChartboostConfigInfo.h"

namespace {

using namespace Mirelkit;

class AdConfigTest : public AdsFixture {
protected:
    // Admob weighs 4 for rewarded and 0 for interstitial units, Chartboost 0 and 3; their interstitial
    // lists carry the floors, the rewarded lists carry floors that are never read.
    void SaveNetworks() {
        auto admob = std::make_shared<AdmobConfigInfo>();
        admob->adsWeight = 4;
        admob->AndroidInterstitialPlacementsWithEcpmFloor = {{"admob-int", "1.25"}};
        admob->AndroidRewardedPlacementsWithEcpmFloor = {{"admob-rew", "9"}};
        auto chartboost = std::make_shared<ChartboostConfigInfo>();
        chartboost->interstitialWeight = 3;
        chartboost->AndroidInterstitialPlacementsWithEcpmFloor = {{"cb-int", "2.5"}, {"cb-bad", "abc"}};
        SaveRecords(admob, chartboost);
    }

    // Reads the records and the stored tables afresh, so both must be in place before the call. A
    // reference from an earlier Load is dead afterwards.
    AdConfig& Load() {
        plugins = std::make_unique<PluginsInfoManager>();
        config = std::make_unique<AdConfig>(*plugins);
        return *config;
    }

    // Copies into a vector, so comparisons also check the order of the entries.
    static std::vector<std::pair<std::string, int>> Entries(const AdConfig::WeightTable& table) {
        return {table.begin(), table.end()};
    }
    using Entries_t = std::vector<std::pair<std::string, int>>;

    // Declared ahead of the config built from it, so it is destroyed after it.
    std::unique_ptr<PluginsInfoManager> plugins;
    std::unique_ptr<AdConfig> config;
};

TEST_F(AdConfigTest, WithoutStoredTablesTheRecordsGiveWeightsAndInterstitialFloorsAndAreStored) {
    SaveNetworks();
    AdConfig& ads = Load();

    // A weight of 0 keeps a network out of the table; looking up an absent or empty name then
    // gives 0 as well.
    EXPECT_EQ(Entries(ads.GetAdWeight()), (Entries_t{{"Admob", 4}}));
    EXPECT_EQ(Entries(ads.GetInterstitialWeight()), (Entries_t{{"Chartboost", 3}}));
    EXPECT_EQ(ads.GetInterstitialWeightByPluginName("Chartboost"), 3);
    EXPECT_EQ(ads.GetAdWeightByPluginName("Chartboost"), 0);
    EXPECT_EQ(ads.GetAdWeightByPluginName(""), 0);
    EXPECT_FLOAT_EQ(ads.GetEcpmFloorByAdPlacementID("admob-int"), 1.25f);
    EXPECT_FLOAT_EQ(ads.GetEcpmFloorByAdPlacementID("cb-int"), 2.5f);
    EXPECT_EQ(ads.GetEcpmFloorByAdPlacementID("admob-rew"), 0) << "the rewarded lists give no floors";
    EXPECT_EQ(ads.GetEcpmFloorByAdPlacementID("cb-bad"), 0);
    EXPECT_TRUE(CapturedLog().Contains("placement cb-bad ecpm value format error. value is abc."));
    EXPECT_EQ(Stored(AdConfig::AD_GLOBAL_KEY), R"({"Admob":4})");
    EXPECT_EQ(Stored(AdConfig::AD_INTERSIT_GLOBAL), R"({"Chartboost":3})");
}

TEST_F(AdConfigTest, AStoredTableWinsOverTheRecordsAsFarAsItHoldsPositiveWeights) {
    struct Case {
        std::string stored;
        Entries_t rewardTable;
        std::string storedBack;
        bool recordsRead;
    };
    // The first row loses its zero weight and is stored back without it. An empty object is a
    // valid table, so nothing is taken from the records. Broken text and a weight that is not a
    // number both lead back to the records.
    const Case cases[] = {
        {R"({"Admob":0,"Chartboost":5})", {{"Chartboost", 5}}, R"({"Chartboost":5})", false},
        {"{}", {}, "{}", false},
        {"not json", {{"Admob", 4}}, R"({"Admob":4})", true},
        {R"({"Admob":"x"})", {{"Admob", 4}}, R"({"Admob":4})", true},
    };
    SaveNetworks();
    for (const Case& c : cases) {
        Store(AdConfig::AD_GLOBAL_KEY, c.stored);
        // Both tables get the same text, so in the first two rows neither sends AdConfig to the
        // records. The floor of cb-int tells whether they were read, as the floors come from
        // there.
        Store(AdConfig::AD_INTERSIT_GLOBAL, c.stored);
        AdConfig& ads = Load();
        EXPECT_EQ(Entries(ads.GetAdWeight()), c.rewardTable) << c.stored;
        EXPECT_EQ(Stored(AdConfig::AD_GLOBAL_KEY), c.storedBack) << c.stored;
        EXPECT_EQ(ads.GetEcpmFloorByAdPlacementID("cb-int") > 0, c.recordsRead) << c.stored;
    }
}

TEST_F(AdConfigTest, RemoteTablesReplaceOnlyWithPositiveWeights) {
    SaveNetworks();
    AdConfig& ads = Load();
    AdConfig::WeightTable negative;
    negative.Set("Admob", -1);
    // With no positive weight in it, the whole table is ignored and the old one stays.
    ads.UpdateAdConfig(negative);
    EXPECT_EQ(Entries(ads.GetAdWeight()), (Entries_t{{"Admob", 4}}));

    AdConfig::WeightTable remote;
    remote.Set("X", 4);
    remote.Set("Y", 0);
    // Replaces rather than merges: Admob disappears, X stays with 4 and Y falls out for its 0.
    ads.UpdateAdConfig(remote);
    ads.UpdateInterstitialConfig(remote);
    EXPECT_EQ(Entries(ads.GetAdWeight()), (Entries_t{{"X", 4}}));
    EXPECT_EQ(Stored(AdConfig::AD_GLOBAL_KEY), R"({"X":4})");
    EXPECT_EQ(Stored(AdConfig::AD_INTERSIT_GLOBAL), R"({"X":4})");
    // The stored table wins although the records on disk still name Admob.
    EXPECT_EQ(Entries(Load().GetAdWeight()), (Entries_t{{"X", 4}})) << "read back at the next start";
}

}  // namespace

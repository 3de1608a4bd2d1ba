/*
 * Checks how plug-in records are written, enciphered, read back and looked up by name. Most tests
 * save records or raw text through the fixture and then load them with the manager, comparing the
 * records and the log lines; the last test reads the shipped configuration instead. Two failures
 * are kept apart throughout: with no resource there is no configuration object, while an unusable
 * one gives an object with an empty map. Lookups must cope with both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PluginConfigFixture.h"
#include "platform/json/Json.h"
#include "plugins/config/AdColonyConfigInfo.h"
#include "plugins/config/AdNetworkConfigInfo.h"
#include "plugins/config/AdmobConfigInfo.h"
#include "plugins/config/AttributionConfigInfo.h"
#include "plugins/config/AudienceConfigInfo.h"
#include "plugins/config/ChartboostConfigInfo.h"
#include "plugins/config/EngineAdsConfigInfo.h"
#include "plugins/config/FacebookConfigInfo.h"
#include "plugins/config/IronSourceConfigInfo.h"
#include "plugins/config/MediationNetworkConfigInfo.h"
#include "plugins/config/OneSignalConfigInfo.h"
#include "plugins/config/ServicesConfigInfo.h"

namespace {

using namespace Mirelkit;

class PluginConfigTest : public PluginConfigFixture {};

// Lists the keys in the order the map yields them, so a comparison checks the reading order as
// well as which records are there.
std::vector<std::string> KeysOf(const PluginConfigInfo& info) {
    std::vector<std::string> keys;
    for (const auto& [key, record] : info.m_Map) keys.push_back(key);
    return keys;
}

TEST_F(PluginConfigTest, SavedRecordsReadBackEqualInReadingOrderAndUnknownKeysAreDropped) {
    auto adNetwork = std::make_shared<AdNetworkConfigInfo>();
    adNetwork->SDKKey = "test-sdk-key";
    adNetwork->adsWeight = 3;
    adNetwork->AndroidInterstitialPlacementsWithEcpmFloor = {{"unit-i", "1.5"}};
    adNetwork->AndroidRewardedPlacementsWithEcpmFloor = {{"unit-r", "2"}};
    auto attribution = std::make_shared<AttributionConfigInfo>();
    attribution->appToken = "test-app-token";
    attribution->events = {{"purchase", "ev-1"}};
    attribution->trackers = {{"Invite", "tr-1"}};
    auto facebook = std::make_shared<FacebookConfigInfo>();
    facebook->AppID = "fb-app";
    // A record whose name the reader does not know; it is written to the file but must not come
    // back.
    auto unknown = std::make_shared<PluginsInfoBase>();
    unknown->pluginName = "Unknown";
    SaveRecords(adNetwork, attribution, facebook, unknown);

    const std::shared_ptr<PluginConfigInfo> read = PluginsInfoManager::LoadPluginConfig(true);

    ASSERT_TRUE(read);
    // AdNetwork was saved first but comes back last: the order is the reader's own, not that of
    // the file.
    EXPECT_EQ(KeysOf(*read), (std::vector<std::string>{"Attribution", "FaceBook", "AdNetwork"}));
    for (const std::shared_ptr<PluginsInfoBase>& saved :
         std::vector<std::shared_ptr<PluginsInfoBase>>{adNetwork, attribution, facebook}) {
        const auto record = read->Find(saved->pluginName);
        ASSERT_TRUE(record) << saved->pluginName;
        // Comparing the written JSON covers each serialized member, including those the test left
        // at their defaults.
        EXPECT_EQ(engine::json::WriteCompact(record->Write()), engine::json::WriteCompact(saved->Write()));
    }
    EXPECT_TRUE(CapturedLog().Contains("Load PluginConfig.txt from Resources Complete!"));
}

TEST_F(PluginConfigTest, ABaseMemberComesFirstAndAbsentMembersKeepTheirDefaults) {
    // The JSON names a single member. The name and adsWeight therefore have to come from the
    // record's defaults, "Admob" and 0.
    WriteConfigJson(R"({"m_Map":{"Admob":{"interstitialWeight":4}}})");
    const auto record = PluginsInfoManager().GetPluginConfig<AdmobConfigInfo>("Admob");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->pluginName, "Admob");
    EXPECT_EQ(record->interstitialWeight, 4);
    EXPECT_EQ(record->adsWeight, 0);
    // Members of the base record are written ahead of those of the derived one, so the name leads
    // the output.
    EXPECT_EQ(record->Write().begin().key(), "pluginName");
}

TEST_F(PluginConfigTest, AMapThatIsMissingOrNotAnObjectGivesNoRecords) {
    // An absent map, an array, a string, and a document that is itself an array. Each is valid
    // JSON, so loading succeeds and just yields no records.
    for (const char* json : {R"({})", R"({"m_Map":[1,2]})", R"({"m_Map":"FaceBook"})", R"([1])"}) {
        WriteConfigJson(json);
        const auto read = PluginsInfoManager::LoadPluginConfig(true);
        ASSERT_TRUE(read) << json;
        EXPECT_TRUE(read->m_Map.empty()) << json;
    }
}

TEST_F(PluginConfigTest, AMissingResourceLeavesNoConfigurationAndNoPluginInUse) {
    // Nothing was saved beforehand, so the resource does not exist. The constructor logs this
    // instead of throwing and leaves m_ConfigInfo null, which the lookups below have to tolerate.
    const PluginsInfoManager manager;

    EXPECT_FALSE(manager.m_ConfigInfo);
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "the PluginConfig.txt file is not exist!!"));
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Warning, "Load Plugin Config Failed!!"));
    EXPECT_FALSE(manager.UsePlugin("FaceBook"));
    EXPECT_FALSE(manager.GetPluginConfig<FacebookConfigInfo>("FaceBook"));
    EXPECT_TRUE(
        CapturedLog().Contains(engine::LogLevel::Error, "Don't contain the plugin config : FaceBook"));
}

// The text is not logged: it would carry the keys and tokens.
TEST_F(PluginConfigTest, AConfigurationThatDoesNotDecipherOrParseCountsAsOneWithoutRecords) {
    const std::string secret = "secret-app-token";
    // Each input fails one stage later than the one before: the first does not decipher, the
    // second deciphers but is not JSON because its value is unquoted, and the third parses but has
    // a number where the token must be text.
    for (const std::string& raw :
         {std::string("not a cipher text"), *EncryptDecrypt::Encrypt("{\"m_Map\": " + secret),
          *EncryptDecrypt::Encrypt(R"({"m_Map":{"Attribution":{"appToken":7}}})")}) {
        WriteRawConfig(raw);
        CapturedLog().Clear();

        const PluginsInfoManager manager;

        // Unlike an absent resource, unusable text still gives a configuration object, only with
        // an empty map.
        ASSERT_TRUE(manager.m_ConfigInfo) << raw;
        EXPECT_TRUE(manager.m_ConfigInfo->m_Map.empty());
        EXPECT_FALSE(manager.UsePlugin("Attribution"));
        // One error per load, so a failure is neither silent nor reported again by a later stage.
        EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 1) << raw;
        // The second input carries this token in its deciphered text, so an error message quoting
        // the text that failed to parse would be caught here.
        EXPECT_FALSE(CapturedLog().Contains(secret));
    }
}

TEST_F(PluginConfigTest, ARecordAskedAsAnotherTypeIsNoneWithoutALog) {
    SaveRecords(std::make_shared<AttributionConfigInfo>());
    const PluginsInfoManager manager;
    // Cleared after the manager is built, because loading writes its own lines and the final check
    // expects none.
    CapturedLog().Clear();

    EXPECT_TRUE(manager.UsePlugin("Attribution"));
    EXPECT_TRUE(manager.GetPluginConfig<AttributionConfigInfo>("Attribution"));
    // The record exists but is not an ads record. The caller gets null, as for an unknown name,
    // but without the error logged there.
    EXPECT_FALSE(manager.GetPluginConfig<AdsPluginInfoBase>("Attribution"));
    EXPECT_TRUE(CapturedLog().Lines().empty());
}

TEST(AttributionConfigInfoTest, LookupsGiveTheFirstMatchingPairOrEmpty) {
    AttributionConfigInfo record;
    // Duplicate keys are allowed and the earlier pair wins, so "purchase" gives "first". Case
    // counts: "Purchase" is a separate entry, and "PURCHASE" matches neither.
    record.events = {{"purchase", "first"}, {"purchase", "second"}, {"Purchase", "other case"}};
    record.trackers = {{"Invite", "tracker"}};
    EXPECT_EQ(record.GetValue("purchase"), "first");
    EXPECT_EQ(record.GetValue("PURCHASE"), "");
    EXPECT_EQ(record.GetValue("login"), "");
    EXPECT_EQ(record.GetTrackerToken("Invite"), "tracker");
    // Events and trackers are separate lists, so an event name finds nothing among the trackers.
    EXPECT_EQ(record.GetTrackerToken("purchase"), "");
}

// A default-constructed record must already carry the name it is stored and looked up under. The
// spelling has to match exactly, including the odd capitals in "AudienceNetWork" and "FaceBook",
// or a lookup by key would not find it.
TEST(PluginRecordsTest, AnEmptyRecordsNameIsItsKey) {
    const std::vector<std::pair<std::string, std::string>> names = {
        {AdmobConfigInfo().pluginName, "Admob"},
        {AttributionConfigInfo().pluginName, "Attribution"},
        {AdColonyConfigInfo().pluginName, "AdColony"},
        {AudienceConfigInfo().pluginName, "AudienceNetWork"},
        {ServicesConfigInfo().pluginName, "Services"},
        {FacebookConfigInfo().pluginName, "FaceBook"},
        {ChartboostConfigInfo().pluginName, "Chartboost"},
        {IronSourceConfigInfo().pluginName, "IronSource"},
        {EngineAdsConfigInfo().pluginName, "EngineAds"},
        {OneSignalConfigInfo().pluginName, "OneSignal"},
        {MediationNetworkConfigInfo().pluginName, "MediationNetwork"},
        {AdNetworkConfigInfo().pluginName, "AdNetwork"},
    };
    for (const auto& [name, key] : names) EXPECT_EQ(name, key);
}

}  // namespace

namespace {

// Writes no configuration of its own, so the manager reads the shipped one.
class ShippedPluginConfigTest : public SettingsFixture {};

TEST_F(ShippedPluginConfigTest, TheShippedConfigurationHoldsItsFiveRecords) {
    const Mirelkit::PluginsInfoManager manager;
    ASSERT_TRUE(manager.m_ConfigInfo);
    EXPECT_EQ(KeysOf(*manager.m_ConfigInfo),
              (std::vector<std::string>{"Admob", "Attribution", "Services", "FaceBook", "AdNetwork"}));
    const auto attribution = manager.GetPluginConfig<Mirelkit::AttributionConfigInfo>("Attribution");
    ASSERT_TRUE(attribution);
    // Lookups answer with an empty string for an unknown name, so a non-empty result proves the
    // entry is there without putting its token into the test.
    EXPECT_NE(attribution->GetValue("purchase"), "");
    EXPECT_NE(attribution->GetTrackerToken("Invite"), "");
    const auto adNetwork = manager.GetPluginConfig<Mirelkit::AdNetworkConfigInfo>("AdNetwork");
    ASSERT_TRUE(adNetwork);
    EXPECT_EQ(adNetwork->AndroidInterstitialPlacementsWithEcpmFloor.size(), 1u);
    EXPECT_EQ(adNetwork->AndroidRewardedPlacementsWithEcpmFloor.size(), 1u);
    const auto admob = manager.GetPluginConfig<Mirelkit::AdmobConfigInfo>("Admob");
    ASSERT_TRUE(admob);
    // A weight absent from the file would stay at its default of 0, so a positive value shows it
    // was really configured.
    EXPECT_GT(admob->adsWeight, 0);
    EXPECT_GT(admob->interstitialWeight, 0);
}

}  // namespace

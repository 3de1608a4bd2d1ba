/*
 * These tests pin down the version file's model: parsing and writing its JSON text, looking up
 * bundles by group, and merging entries. The text goes through VersionInfo::Parse into ordered
 * groups and bundles, and ToJson writes it back in a fixed member order, so a file that is read
 * and saved without changes stays identical.
 */
#include <gtest/gtest.h>

#include <string>

#include "assets/version/VersionInfo.h"
#include "platform/json/JsonError.h"

namespace {

// The writing format: no indentation, members in the file format's order.
const std::string kVersionText =
    R"({"Version":"v1_2_0","ResGroups":{"base":{"AssetBundles":{"ui.ab":{"AssetBundleName":"ui.ab",)"
    R"("DependenciesBundleNames":["shared.ab","fonts.ab"],"HashString":"0123456789abcdef0123456789abcdef",)"
    R"("Crc":4294967295},"shared.ab":{"AssetBundleName":"shared.ab","DependenciesBundleNames":[],)"
    R"("HashString":"fedcba9876543210fedcba9876543210","Crc":0}},"Version":"3","UpdateWholeGroup":true},)"
    R"("场景":{"AssetBundles":{},"Version":"","UpdateWholeGroup":false}}})";

}  // namespace

TEST(VersionFilesTest, ReadsAndWritesTheFileFormatByteForByte) {
    const VersionInfo info = VersionInfo::Parse(kVersionText);
    // The groups and bundles keep the order of the text: "ui.ab" stays ahead of "shared.ab", which
    // sorting by name would reverse.
    EXPECT_EQ(info.ToJson(), kVersionText);

    ASSERT_NE(info.ResGroups.Find("base"), nullptr);
    EXPECT_EQ(info.GetAssetBundlesByKey("base"), (std::vector<std::string>{"ui.ab", "shared.ab"}));
    const AssetBundleInfo* ui = info.ResGroups.Find("base")->AssetBundles.Find("ui.ab");
    ASSERT_NE(ui, nullptr);
    // 4294967295 is the largest 32-bit unsigned number, so a signed 32-bit field could not hold
    // it.
    EXPECT_EQ(ui->Crc, 4294967295u);
    EXPECT_EQ(ui->DependenciesBundleNames, (std::vector<std::string>{"shared.ab", "fonts.ab"}));
}

TEST(VersionFilesTest, WritesMembersInFormatOrderWhateverTheInputOrder) {
    const VersionInfo info = VersionInfo::Parse(
        R"({"ResGroups":{"g":{"UpdateWholeGroup":true,"Extra":1,"AssetBundles":{"b.ab":{"Crc":7,"HashString":"h"}}}},)"
        R"("Version":"v9"})");
    // The unknown member "Extra" is dropped, and members missing from the input are written with
    // empty defaults, such as "" for AssetBundleName.
    EXPECT_EQ(
        info.ToJson(),
        R"({"Version":"v9","ResGroups":{"g":{"AssetBundles":{"b.ab":{"AssetBundleName":"",)"
        R"("DependenciesBundleNames":[],"HashString":"h","Crc":7}},"Version":"","UpdateWholeGroup":true}}})");
}

TEST(VersionFilesTest, TextThatIsNoVersionFileIsAnError) {
    // Valid JSON is not enough: "null" parses but is no object, ResGroups must not be an array,
    // and a Crc of -1 does not fit an unsigned field.
    for (const char* text : {"", "null", "<html>not json</html>", R"({"ResGroups":[]})",
                             R"({"ResGroups":{"g":{"AssetBundles":{"a.ab":{"Crc":-1}}}}})"}) {
        EXPECT_THROW(VersionInfo::Parse(text), engine::json::JsonError) << text;
    }
}

TEST(VersionFilesTest, LookupsOfMissingGroupsAndEntriesAreEmpty) {
    const VersionInfo info = VersionInfo::Parse(kVersionText);
    EXPECT_EQ(info.GetAssetBundleByKeyAndName("base", "ui.ab"), "ui.ab");
    EXPECT_EQ(info.GetAssetBundleHash("base", "shared.ab"), "fedcba9876543210fedcba9876543210");
    // A missing group and a missing bundle both give an empty result instead of an exception, so
    // callers can't tell the two apart.
    EXPECT_TRUE(info.GetAssetBundlesByKey("none").empty());
    EXPECT_EQ(info.GetAssetBundleByKeyAndName("none", "ui.ab"), "");
    EXPECT_EQ(info.GetAssetBundleByKeyAndName("base", "none.ab"), "");
    EXPECT_EQ(info.GetAssetBundleHash("none", "ui.ab"), "");
    EXPECT_EQ(info.GetAssetBundleHash("base", "none.ab"), "");
}

TEST(VersionFilesTest, AddSkipsDuplicatesAndRefreshReplaces) {
    VersionInfo info;
    VersionItemInfo group;
    group.Add("a.ab", AssetBundleInfo{"a.ab", {}, "first", 1});
    group.Add("a.ab", AssetBundleInfo{"a.ab", {}, "second", 2});
    group.Add("b.ab", AssetBundleInfo{"b.ab", {}, "b", 0});
    info.Add("g", group);
    // The second "g" is empty. If it replaced the first, the lookup of "a.ab" below would find
    // nothing.
    info.Add("g", VersionItemInfo{});
    ASSERT_EQ(info.ResGroups.size(), 1u);
    VersionItemInfo& stored = *info.ResGroups.Find("g");
    EXPECT_EQ(stored.AssetBundles.Find("a.ab")->HashString, "first");

    // Refreshing a known key replaces its value but keeps its place, so "a.ab" stays first; a new
    // key goes to the end.
    stored.Refresh("a.ab", AssetBundleInfo{"a.ab", {}, "new", 3});
    stored.Refresh("c.ab", AssetBundleInfo{"c.ab", {}, "c", 0});
    EXPECT_EQ(stored.AssetBundles.Keys(), (std::vector<std::string>{"a.ab", "b.ab", "c.ab"}));
    EXPECT_EQ(stored.AssetBundles.Find("a.ab")->HashString, "new");

    VersionItemInfo::BundleMap remote;
    remote.TryAdd("z.ab", AssetBundleInfo{"z.ab", {}, "z", 0});
    // Given a whole map, Refresh replaces all the entries instead of merging them, so the three
    // old bundles are gone.
    stored.Refresh(remote);
    EXPECT_EQ(stored.AssetBundles.Keys(), (std::vector<std::string>{"z.ab"}));
}

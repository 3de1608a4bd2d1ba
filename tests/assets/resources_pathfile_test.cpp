/*
 * Feeds PathFile a JSON object of names and asset paths, first as text and then from a file in the
 * fixture's data folder, and compares DicPathFileOther afterwards. Entries are judged one at a
 * time, so a refused path costs its own entry and a log line while the merge still succeeds. A
 * text that is no JSON object fails as a whole and leaves the map as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/GlobalData.h"
#include "framework/PathFile.h"
#include "platform/assets/FileBytes.h"
#include "support/EngineFixture.h"

namespace {

class PathFileTest : public EngineFixture {};

}  // namespace

TEST_F(PathFileTest, MergesSafeAssetPathsAndSkipsTheRest) {
    PathFile paths;
    // UIShop is replaced by the merge; Kept has to survive it, because its JSON value is null.
    paths.DicPathFileOther["UIShop"] = "UI/Old/UIShop";
    paths.DicPathFileOther["Kept"] = "UI/Kept";

    ASSERT_TRUE(paths.MergePathFileOther(R"({
        "UIShop": "UI/Shop/UIShop",
        "Gem": "UI/Lobby/Icons/gem",
        "Kept": null,
        "Up": "../../etc/passwd",
        "Root": "/etc/passwd",
        "Back": "UI\\Shop",
        "Empty": "",
        "Number": 5
    })"));
    EXPECT_EQ(paths.DicPathFileOther, (std::unordered_map<std::string, std::string>{
                                          {"UIShop", "UI/Shop/UIShop"},
                                          {"Gem", "UI/Lobby/Icons/gem"},
                                          {"Kept", "UI/Kept"},
                                      }));
    for (const char* name : {"Up", "Root", "Back", "Empty", "Number"})
        EXPECT_TRUE(CapturedLog().Contains("skipped the path of " + std::string(name))) << name;
}

TEST_F(PathFileTest, UnreadableFilesChangeNothing) {
    PathFile paths;
    paths.DicPathFileOther["A"] = "UI/A";
    const auto file = DataFolder() / PathFile::PathFileOtherName;

    // Nothing has been written to the file yet, so this load covers the missing file.
    EXPECT_FALSE(paths.LoadPathFileOther(file.string()));
    for (const char* text : {"[\"UI/B\"]", "{not json", ""}) {
        engine::FileBytes::Write(file, engine::crypto::AsBytes(text));
        EXPECT_FALSE(paths.LoadPathFileOther(file.string())) << text;
    }
    EXPECT_EQ(paths.DicPathFileOther, (std::unordered_map<std::string, std::string>{{"A", "UI/A"}}));

    engine::FileBytes::Write(file, engine::crypto::AsBytes(R"({"B": "UI/B"})"));
    EXPECT_TRUE(GlobalData::g_pathFile.LoadPathFileOther(file.string()));
    EXPECT_EQ(GlobalData::g_pathFile.DicPathFileOther.at("B"), "UI/B");
    // The global outlives this test, so it is emptied again to keep B out of later ones.
    GlobalData::g_pathFile = PathFile();
}

TEST_F(PathFileTest, GetNoMd5CopiesBatchAndPath) {
    PathFile paths;
    paths.DicPathFile["gem"] = {"lobby", "UI/Lobby/gem", "0123"};
    const auto copy = paths.GetNoMd5();
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_EQ(copy.at("gem").BatchName, "lobby");
    EXPECT_EQ(copy.at("gem").path, "UI/Lobby/gem");
}

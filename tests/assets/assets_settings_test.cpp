/*
 * Checks that the JSON settings load, that the version chooses between their Release and Beta
 * values, and that lookups built on them behave. Some tests read a JSON text straight into an
 * object; others switch the fixture to a builtin folder of their own, write files below its
 * "Settings" folder and then go through RequiredSettings or the Instance functions. Required
 * settings are handed out by reference and throw when they cannot be read, while optional ones are
 * pointers that may be null. The instances are shared state, so a change made through one is seen
 * by code that consults it later.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "assets/settings/RequiredSettings.h"
#include "assets/settings/SettingsAssetError.h"
#include "platform/assets/FileBytes.h"
#include "support/SettingsFixture.h"

namespace fs = std::filesystem;
using engine::crypto::AsBytes;

namespace {

class SettingsTest : public SettingsFixture {
protected:
    // Starts with an empty "Settings" folder, so each setting is absent until PutSetting writes
    // it. Call this before asking for the settings under test.
    fs::path OwnBuiltinFolder() {
        const fs::path folder = DataFolder() / "builtin";
        fs::create_directories(folder / "Settings");
        UseBuiltinFolder(folder);
        return folder;
    }
    // The name has no folder and no extension; "Settings/" plus the name is also how the error
    // messages refer to the asset.
    void PutSetting(const fs::path& folder, const std::string& name, std::string_view json) {
        engine::FileBytes::Write(folder / "Settings" / (name + ".json"), AsBytes(json));
    }
};

// Reads into a new object and bypasses Instance, so cases cannot influence each other. Keys absent
// from the text keep their member defaults, and an unknown version name throws.
ConfigurationController ReadConfiguration(std::string_view json) {
    ConfigurationController settings;
    ConfigurationController::Members().ReadText(json, settings);
    return settings;
}

}  // namespace

TEST_F(SettingsTest, ShippedSettingsLoadWithLoopbackAddressesAndTestKeys) {
    ASSERT_TRUE(RequiredSettings::Load());
    const ConfigurationController& settings = ConfigurationController::Instance();
    EXPECT_TRUE(settings.APIServerURL().starts_with("http://127.0.0.1:"));
    EXPECT_TRUE(settings.ResServerURL().starts_with("http://127.0.0.1:"));
    // The platform name is appended to this address without a separator, so the slash has to be
    // part of the setting.
    EXPECT_TRUE(settings.ResServerURL().ends_with("/"));
    EXPECT_EQ(settings.EncryptDecryptKey.size(), 16u);
    EXPECT_FALSE(settings.APIServerSecret().empty());
    // Compares addresses: Instance returns one lasting object, not a copy per call.
    EXPECT_EQ(&ConfigurationController::Instance(), &settings);
    EXPECT_FALSE(AssetConfigController::Instance().Groups.empty());
    // This one is a pointer because the asset is optional, so it is tested before use.
    ASSERT_TRUE(HomeRoomConfigController::Instance());
    EXPECT_TRUE(HomeRoomConfigController::Instance()->ResServerURL().starts_with("http://127.0.0.1:"));
}

TEST_F(SettingsTest, ServerSetFollowsVersion) {
    // Both server sets are present in every case, so only the version can decide which one is
    // returned.
    const char* keys =
        R"("API_Server_URL_Release":"R","API_Server_Secret_Release":"rs","API_Server_Timeout_Release":30,
        "API_Server_URL_Beta":"B","API_Server_Secret_Beta":"bs","API_Server_Timeout_Beta":5,
        "Res_Server_URL_Release":"RR/","Res_Server_URL_Beta":"RB/","ReleaseBuildAppBundle":true)";
    // RELEASE alone takes the Release values; DEBUG and LOCAL share the Beta ones. The app bundle
    // flag is true in the text for all three, yet it only counts for RELEASE.
    const struct {
        const char* version;
        const char* url;
        const char* secret;
        int timeout;
        const char* res;
        bool appBundle;
    } cases[] = {
        {"RELEASE", "R", "rs", 30, "RR/", true},
        {"DEBUG", "B", "bs", 5, "RB/", false},
        {"LOCAL", "B", "bs", 5, "RB/", false},
    };
    for (const auto& c : cases) {
        const auto settings =
            ReadConfiguration(std::string("{\"version\":\"") + c.version + "\"," + keys + "}");
        EXPECT_EQ(settings.APIServerURL(), c.url) << c.version;
        EXPECT_EQ(settings.APIServerSecret(), c.secret) << c.version;
        EXPECT_EQ(settings.APIServerTimeout(), c.timeout) << c.version;
        EXPECT_EQ(settings.ResServerURL(), c.res) << c.version;
        EXPECT_EQ(settings.BuildAppBundle(), c.appBundle) << c.version;
    }
    // An empty object is valid input and shows the defaults, including a timeout of 15 and the
    // DEBUG version.
    const auto defaults = ReadConfiguration("{}");
    EXPECT_EQ(defaults.version, VersionStatus::DEBUG);
    EXPECT_EQ(defaults.APIServerTimeout(), 15);
    EXPECT_TRUE(defaults.IsCanAddAtlasToObjectCache());
    EXPECT_TRUE(defaults.kUserPermissionFriendList);
    EXPECT_FALSE(defaults.kUserPermissionPublish);
    // Although fields end in "_Beta", there is no version of that name, and an unknown name is an
    // error instead of falling back to the default.
    EXPECT_THROW(ReadConfiguration(R"({"version":"BETA"})"), engine::json::JsonError);
}

TEST_F(SettingsTest, AMissingRequiredAssetStopsStartUpWithOneErrorNamingIt) {
    const fs::path folder = OwnBuiltinFolder();
    EXPECT_FALSE(RequiredSettings::Load());
    // Both required assets are absent here, but loading stops at the first, so just one error is
    // logged.
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "Settings/ConfigurationController"));

    // An empty object is enough to satisfy the first asset, which moves the failure on to the next
    // one.
    PutSetting(folder, "ConfigurationController", "{}");
    CapturedLog().Clear();
    EXPECT_FALSE(RequiredSettings::Load());
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "Settings/AssetConfigController"));
    EXPECT_THROW(AssetConfigController::Instance(), SettingsAssetError);

    // The file exists but has a number where a list belongs. Such a read failure arrives as the
    // same error type as an absent file and still names the asset.
    PutSetting(folder, "AssetConfigController", R"({"Groups":7})");
    try {
        AssetConfigController::Instance();
        // Reached only when the call above did not throw.
        ADD_FAILURE() << "read";
    } catch (const SettingsAssetError& error) {
        EXPECT_NE(std::string(error.what()).find("Settings/AssetConfigController"), std::string::npos);
    }
    // The earlier failures are not remembered: once the file is replaced, the next call reads it
    // and succeeds.
    PutSetting(folder, "AssetConfigController", "{}");
    EXPECT_TRUE(RequiredSettings::Load());
    EXPECT_EQ(AssetConfigController::Instance().RootVersion, "v1_0_0");
    EXPECT_EQ(AssetConfigController::Instance().VersionCode, "1");
    // Absent optional assets give null and did not stop Load from succeeding above.
    EXPECT_FALSE(HomeRoomConfigController::Instance());
    EXPECT_FALSE(AssetConfigControllerNew::Instance());
}

TEST_F(SettingsTest, BundleGroupLookups) {
    BundleGroup group;
    engine::json::ReadValue(engine::json::Parse(R"({"GroupName":"Base","Paths":[
        {"Path":"Configs","InInitialPacket":true},{"Path":"ui/common"},{"Path":"UI","InInitialPacket":true}]})"),
                            group);
    EXPECT_EQ(group.GetBundlePaths(), (std::vector<std::string>{"Configs", "ui/common", "UI"}));
    // Only the flagged paths are returned, and in lower case, unlike GetBundlePaths, which keeps
    // the spelling and takes all three.
    EXPECT_EQ(group.GetInInitialPacketPaths(), (std::vector<std::string>{"configs", "ui"}));
    EXPECT_TRUE(group.IsInInitialPacket("configs.ab"));
    EXPECT_FALSE(group.IsInInitialPacket("ui/common.ab"));
    EXPECT_FALSE(group.IsInInitialPacket("Configs.ab"));  // only the settings side is lower-cased
    // Shorter than the ".ab" ending, so the lookup must cope with a name that has no such ending
    // to compare or remove.
    EXPECT_FALSE(group.IsInInitialPacket("ab"));

    AssetConfigController settings;
    // One flag drives the modes: BundleMode is its opposite, and LocalMode holds when it is set.
    settings.CopyBundleToDownloadPath = false;
    EXPECT_TRUE(settings.BundleMode());
    settings.CopyBundleToDownloadPath = true;
    EXPECT_FALSE(settings.BundleMode());
    EXPECT_TRUE(settings.LocalMode());
}

TEST_F(SettingsTest, RoomResourceRedirections) {
    const fs::path folder = OwnBuiltinFolder();
    PutSetting(folder, "ConfigurationController", R"({"version":"DEBUG"})");
    PutSetting(folder, "HomeRoomConfigController", R"({"Res_Server_URL_Release":"http://127.0.0.1:1/rel/",
        "Res_Server_URL_Beta":"http://127.0.0.1:1/beta/",
        "FakeVersionInfos":[{"LocalABPath":"scene/r1/room.ab","DownloadABPath":"DynRes/Scene/R1/3/Room.ab","TargetPath":"scene/r1/3/room.ab"}]})");
    HomeRoomConfigController* rooms = HomeRoomConfigController::Instance();
    ASSERT_TRUE(rooms);
    // The lookup ignores case: this spelling finds the entry stored as "scene/r1/room.ab".
    const RoomResFakeInfo* info = rooms->GetRoomResInfoByABPath("Scene/R1/Room.ab");
    ASSERT_TRUE(info);
    // Built from the Beta base, the platform and the lower-cased DownloadABPath, so
    // "DynRes/Scene/R1/3/Room.ab" ends up as "dynres/scene/r1/3/room.ab".
    EXPECT_EQ(info->GetDownLoadUrl(), "http://127.0.0.1:1/beta/android/dynres/scene/r1/3/room.ab");
    EXPECT_EQ(info->GetDownLoadUrlForInitial(), "http://127.0.0.1:1/beta/android/dynres/scene/r1/3/room.ab");
    EXPECT_FALSE(rooms->GetRoomResInfoByABPath("scene/r2/room.ab"));
    // The rooms consult the shared version on each call, so the switch takes effect without
    // loading them again.
    ConfigurationController::Instance().version = VersionStatus::RELEASE;
    EXPECT_EQ(rooms->AssetBundleDownloadPath(), "http://127.0.0.1:1/rel/android");

    // Entries are matched by their third field against TargetPath, ignoring case. Both match here
    // and the first wins, so "late" is not stored.
    rooms->RefreshMd5(
        {{"b", "s", "SCENE/R1/3/ROOM.AB", "abc", 3}, {"b", "s", "scene/r1/3/room.ab", "late", 3}}, false);
    EXPECT_EQ(info->Md5, "abc");
    EXPECT_EQ(info->GetPlatformMd5(), "abc");
    // With true the hash goes to Md5Ios, and the value stored for the other platform stays
    // untouched.
    rooms->RefreshMd5({{"b", "s", "scene/r1/3/room.ab", "ios", 3}}, true);
    EXPECT_EQ(info->Md5Ios, "ios");
    EXPECT_EQ(info->Md5, "abc");
    EXPECT_EQ(rooms->RoomChildFolders, (std::vector<std::string>{"2DRes", "Item", "Room"}));
    EXPECT_EQ(rooms->VersionFileName, "dynres/pathfile_scene.json");
}

// The folder's version becomes a path level in the download and target paths: "Scene/R1", 4 and
// "Room" give "Scene/R1/4/Room.ab". The local path leaves that level out. These paths keep their
// capitals, while dependency names are lower-cased.
TEST(RoomResFakeInfoTest, MadeFromAFolderAndAnItem) {
    const RoomFolderInfo folder{"Scene/R1", true, 4};
    const RoomResFakeInfo room(folder, "Room");
    EXPECT_EQ(room.DownloadABPath, "dynres/Scene/R1/4/Room.ab");
    EXPECT_EQ(room.TargetPath, "Scene/R1/4/Room.ab");
    EXPECT_EQ(room.LocalABPath, "Scene/R1/Room.ab");
    EXPECT_EQ(room.SourcePath, "Scene/R1");
    EXPECT_TRUE(room.InInitialPacket);
    EXPECT_EQ(room.VersionCode, 4);
    // Dependencies follow from the item's name: a room needs the shared material and its sibling
    // item bundle, an item (in any of these spellings) just the material, and "2DRes" nothing.
    EXPECT_EQ(room.DependenciesBundleNames,
              (std::vector<std::string>{"dummymaterial.ab", "scene/r1/item.ab"}));
    EXPECT_EQ(RoomResFakeInfo(folder, "ITEM").DependenciesBundleNames,
              std::vector<std::string>{"dummymaterial.ab"});
    EXPECT_TRUE(RoomResFakeInfo(folder, "2DRes").DependenciesBundleNames.empty());
}

TEST_F(SettingsTest, DynamicResourceSourceFiles) {
    const fs::path source = DataFolder() / "dyn";
    // Two of the five are filtered out: "b.txt" by its extension and ".DS_Store.png" by its name,
    // even though it ends like a picture.
    for (const char* file : {"a.png", "b.txt", "sub/c.jpg", "sub/deep/d.json", "sub/.DS_Store.png"}) {
        engine::FileBytes::Write(source / file, AsBytes("x"));
    }
    auto files = AssetConfigControllerNew().GetAllFile(source.string());
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files.front(), (source / "a.png").string());  // the folder's own files first
    // The order in which a directory is walked is unspecified, so only the first entry is checked
    // by position and the rest after sorting.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{(source / "a.png").string(), (source / "sub/c.jpg").string(),
                                               (source / "sub/deep/d.json").string()}));
    EXPECT_TRUE(CapturedLog().Contains("动态资源文件：" + (source / "a.png").string()));
    // A folder that does not exist gives an empty list and a log message, not an exception.
    EXPECT_TRUE(AssetConfigControllerNew().GetAllFile((DataFolder() / "none").string()).empty());
    EXPECT_TRUE(CapturedLog().Contains("动态资源初始包路径不存在"));
}

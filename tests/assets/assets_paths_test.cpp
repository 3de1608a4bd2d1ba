/*
 * Checks how asset paths become bundle files and folders: how a path splits into a key, a bundle
 * file and an asset name, which folder or URL bundles are taken from, and how the file helpers
 * list, copy, empty and hash. The address cases are pure string work. The others run on
 * SettingsFixture, because they write real files below its data folder or read the settings
 * singleton. Each of those tests first puts the files it needs on disk and then asks the helper
 * about them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "assets/bundles/AssetAddress.h"
#include "assets/bundles/AssetUtils.h"
#include "assets/bundles/FilePathTools.h"
#include "platform/assets/FileBytes.h"
#include "support/SettingsFixture.h"

namespace fs = std::filesystem;
using engine::crypto::AsBytes;

namespace {

class AssetPathsTest : public SettingsFixture {
protected:
    // The one-character default content serves tests where only the existence or the name of a
    // file matters.
    void Put(const fs::path& file, std::string_view content = "x") {
        engine::FileBytes::Write(file, AsBytes(content));
    }
};

}  // namespace

// The last separator splits folder from asset, and the folder plus ".ab" is the bundle:
// "ui/lobby/icons/gem" gives "ui/lobby/icons.ab" and "gem". A path without a separator has an
// empty folder, so its bundle is just ".ab".
TEST(AssetAddressTest, MapsPathsToKeyBundleAndAsset) {
    const struct {
        const char* path;
        AssetAddress expected;
    } cases[] = {
        {"UI\\Common\\Btn", {"ui/common/btn", "ui/common.ab", "btn"}},
        {"ui/common/btn", {"ui/common/btn", "ui/common.ab", "btn"}},
        {"UI/UIGameLoad", {"ui/uigameload", "ui.ab", "uigameload"}},
        {"configs/shop", {"configs/shop", "configs.ab", "shop"}},
        {"ui/lobby/icons/gem", {"ui/lobby/icons/gem", "ui/lobby/icons.ab", "gem"}},
        {"Standalone", {"standalone", ".ab", "standalone"}},
    };
    for (const auto& c : cases) EXPECT_EQ(AssetAddress::FromPath(c.path), c.expected) << c.path;
    // NormalizePath changes separators only. The capitals survive, so the lower-casing seen above
    // is a separate step of FromPath.
    EXPECT_EQ(FilePathTools::NormalizePath("A\\b/C"), "A/b/C");
}

TEST_F(AssetPathsTest, FoldersFollowTheEngineFolders) {
    const std::string data = engine::Application::PersistentDataPath();
    EXPECT_EQ(FilePathTools::DownloadFolder(), data + "/DownLoad/android");
    EXPECT_EQ(FilePathTools::DownloadFolderUrl(), "file:///" + data + "/DownLoad/android");
    EXPECT_EQ(FilePathTools::GetBundleLoadPath("configs.ab"), data + "/DownLoad/android/configs.ab");
    EXPECT_EQ(FilePathTools::PackageBundlesUrl(), engine::Application::StreamingAssetsPath() + "/android");
    EXPECT_EQ(FilePathTools::AssetBundleLoadPath(), FilePathTools::DownloadFolderUrl());
    // The argument is a bundle path relative to the download folder, so the answer turns true once
    // Put creates that very file.
    EXPECT_FALSE(FilePathTools::IsFileExists("configs.ab"));
    Put(FilePathTools::GetBundleLoadPath("configs.ab"));
    EXPECT_TRUE(FilePathTools::IsFileExists("configs.ab"));
}

// Base and platform are simply joined, so the setting's trailing slash decides the result. The
// path is worked out on each call, which is why editing the singleton shows up at once.
TEST_F(AssetPathsTest, DownloadPathJoinsTheServerBaseAndThePlatformWithoutASeparator) {
    ConfigurationController& settings = ConfigurationController::Instance();
    settings.Res_Server_URL_Beta = "http://127.0.0.1:9/res/";
    EXPECT_EQ(FilePathTools::AssetBundleDownloadPath(), "http://127.0.0.1:9/res/android");
    settings.Res_Server_URL_Beta = "http://127.0.0.1:9/res";
    EXPECT_EQ(FilePathTools::AssetBundleDownloadPath(), "http://127.0.0.1:9/resandroid");
}

TEST_F(AssetPathsTest, GetFilesListsSubFoldersFirstAndSkipsMetaFiles) {
    const fs::path root = DataFolder() / "tree";
    Put(root / "root.txt");
    Put(root / "a.meta");
    Put(root / "a.metadata");
    Put(root / "sub" / "inner.txt");
    Put(root / "sub" / "deeper" / "deep.txt");
    const auto files = FilePathTools::GetFiles(root.string());
    // Gives the position in the list, or the list's size when the file is absent. With four
    // entries, a result of 4 therefore means "not listed".
    const auto at = [&](const fs::path& file) {
        return std::find(files.begin(), files.end(), file.string()) - files.begin();
    };
    // Five files were written and only "a.meta" is left out; "a.metadata" stays, so the extension
    // has to match as a whole.
    ASSERT_EQ(files.size(), 4u);
    EXPECT_LT(at(root / "sub" / "deeper" / "deep.txt"), at(root / "sub" / "inner.txt"));
    EXPECT_LT(at(root / "sub" / "inner.txt"), at(root / "root.txt"));
    EXPECT_LT(at(root / "a.metadata"), 4);
    EXPECT_EQ(at(root / "a.meta"), 4);
}

TEST_F(AssetPathsTest, FolderOperations) {
    const fs::path root = DataFolder() / "work";
    Put(root / "from.txt", "copied");
    // The folders "new/dir" do not exist yet, so the copy has to create them.
    FilePathTools::CopyFile((root / "from.txt").string(), (root / "new" / "dir" / "to.txt").string());
    EXPECT_EQ(engine::crypto::ToText(*engine::FileBytes::Read(root / "new" / "dir" / "to.txt")), "copied");
    FilePathTools::CreateFolderByFilePath((root / "made" / "file.bin").string());
    EXPECT_TRUE(fs::is_directory(root / "made"));

    // Empty removes files and nested folders but keeps the folder itself.
    AssetUtils::Empty(root.string());
    EXPECT_TRUE(fs::is_directory(root));
    EXPECT_TRUE(fs::is_empty(root));
    // A folder that does not exist must be accepted quietly, since an exception here would fail
    // the test.
    AssetUtils::Empty((root / "missing").string());

    EXPECT_EQ(FilePathTools::ReplaceFirst("a-b-b", "b", "c"), "a-c-b");
    EXPECT_EQ(FilePathTools::GetAssetEditorPath("ui/x"), "Assets/Export/ui/x");
    EXPECT_EQ(FilePathTools::GetRelativePath(SourceDir().string() + "/content\\builtin\\x"),
              "Assets/builtin/x");
}

TEST_F(AssetPathsTest, FileMd5IsLowerCaseHexOrNull) {
    const fs::path file = DataFolder() / "abc.txt";
    Put(file, "abc");
    EXPECT_EQ(AssetUtils::BuildFileMd5(file.string()), "900150983cd24fb0d6963f7d28e17f72");
    // A file that does not exist gives no value at all, which keeps it distinct from the digest of
    // an empty file.
    EXPECT_EQ(AssetUtils::BuildFileMd5((DataFolder() / "none").string()), std::nullopt);
    EXPECT_EQ(AssetUtils::FormatMD5(AssetUtils::CreateMD5(AsBytes(""))), "d41d8cd98f00b204e9800998ecf8427e");
}

/*
 * Packs folders of asset files into encrypted bundles, reads them back through the game's own load
 * path, and checks the version document written from the pack result. The fixture packs into the
 * download folder and then finds each bundle by name, so a test has to pack before it opens
 * anything. The first two tests pack the checked-in fixture content; the last one builds small
 * folders of its own that the packer must turn down.
 */
#include <gtest/gtest.h>

#include "BundlePacker.h"
#include "VersionFileWriter.h"
#include "assets/bundles/AssetUtils.h"
#include "assets/bundles/FilePathTools.h"
#include "platform/assets/Bundle.h"
#include "platform/assets/FileBytes.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/assets/TextAsset.h"
#include "platform/engine/AudioClip.h"
#include "platform/json/Json.h"
#include "support/SettingsFixture.h"

namespace fs = std::filesystem;
using bundlepack::BundlePacker;
using bundlepack::PackedBundle;
using engine::crypto::AsBytes;

namespace {

class BundlePackTest : public SettingsFixture {
protected:
    fs::path Content() const { return SourceDir() / "tests/assets/fixture_content"; }
    fs::path Out() const { return FilePathTools::DownloadFolder(); }

    // Deciphers the file first and opens the bundle from the plain bytes in memory. A bundle with
    // no file gives null, so tests that use the result without a check count on Pack having
    // written it.
    std::shared_ptr<engine::Bundle> OpenPacked(const std::string& bundleName) {
        auto plain = AssetUtils::RijndaelDecryptFile(FilePathTools::GetBundleLoadPath(bundleName));
        return plain ? engine::Bundle::LoadFromMemory(std::move(*plain)) : nullptr;
    }
};

}  // namespace

TEST_F(BundlePackTest, PacksOneBundlePerFolderThatOpensListsAndLoads) {
    const auto packed = BundlePacker::Pack({Content(), Out(), {}});
    std::vector<std::string> names;
    for (const PackedBundle& bundle : packed) names.push_back(bundle.name);
    // The comparison is ordered, so the result has to come sorted by name. The version file test
    // relies on that order when it takes packed.front() for configs.ab.
    EXPECT_EQ(names, (std::vector<std::string>{"configs.ab", "data.ab", "sound.ab", "spriteatlas.ab",
                                               "ui/common.ab"}));

    const auto ui = OpenPacked("ui/common.ab");
    ASSERT_TRUE(ui);
    EXPECT_EQ(ui->Name(), "ui/common.ab");
    EXPECT_EQ(ui->Dependencies(), std::vector<std::string>{"spriteatlas.ab"});
    EXPECT_EQ(ui->GetAllAssetNames(), (std::vector<std::string>{"title", "btn"}));
    EXPECT_EQ(ui->LoadAsset<engine::TextAsset>("title")->Text(), "Hello bundle");
    // The sprite has to load with its texture although the test has not opened spriteatlas.ab, the
    // dependency named above.
    const auto sprite = ui->LoadAsset<engine::Sprite>("btn");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Texture()->Width(), 8);
    EXPECT_EQ(sprite->Pivot(), glm::vec2(0.5f, 0.0f));

    const auto atlas = OpenPacked("spriteatlas.ab")->LoadAsset<engine::SpriteAtlas>("icons");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->GetSprite("coin")->GetRect(), (engine::Rect{8, 8, 8, 8}));
    EXPECT_FLOAT_EQ(OpenPacked("sound.ab")->LoadAsset<engine::AudioClip>("click")->Length(), 0.25f);
    const auto configs = OpenPacked("configs.ab");
    EXPECT_EQ(configs->GetAllAssetNames(), std::vector<std::string>{"shop"});  // readme.meta is not packed
    // The asset must exist, since the pointer is used unchecked, yet it has no text to give. A
    // missing blob would crash here instead of failing the expectation.
    EXPECT_FALSE(OpenPacked("data.ab")->LoadAsset<engine::TextAsset>("blob")->Text());

    for (const PackedBundle& bundle : packed) {
        // The hash belongs to the file as it lies on disk, the encrypted form that OpenPacked has
        // to decipher, and not to the plain bundle bytes.
        EXPECT_EQ(AssetUtils::BuildFileMd5(FilePathTools::GetBundleLoadPath(bundle.name)), bundle.hash)
            << bundle.name;
    }
}

TEST_F(BundlePackTest, VersionFileListsBundlesByGroup) {
    const auto packed = BundlePacker::Pack({Content(), Out(), {}});
    // The grouping comes from the shared settings object, so moving a bundle to another group
    // there changes what this test finds.
    const auto& groups = AssetConfigController::Instance().Groups;
    const auto file =
        engine::json::Parse(bundlepack::VersionFileWriter::Write("v1_0_0", groups, packed, "Default"));
    EXPECT_EQ(file["Version"], "v1_0_0");
    const auto& base = file["ResGroups"]["Base"];
    EXPECT_EQ(base["UpdateWholeGroup"], true);
    const auto& configs = base["AssetBundles"]["configs.ab"];
    EXPECT_EQ(configs["AssetBundleName"], "configs.ab");
    EXPECT_EQ(configs["HashString"], packed.front().hash);
    EXPECT_EQ(configs["Crc"], packed.front().crc);
    EXPECT_TRUE(base["AssetBundles"].contains("spriteatlas.ab"));
    EXPECT_EQ(base["AssetBundles"]["ui/common.ab"]["DependenciesBundleNames"],
              engine::json::Json::array({"spriteatlas.ab"}));
    // A bundle that no group names goes to the default group.
    const auto& others = file["ResGroups"]["Default"]["AssetBundles"];
    EXPECT_TRUE(others.contains("data.ab"));
    EXPECT_FALSE(base["AssetBundles"].contains("data.ab"));
    std::vector<std::string> keys;
    for (const auto& [key, value] : file.items()) keys.push_back(key);
    // Keys are compared in document order. A JSON type that sorted its keys would put ResGroups
    // before Version and fail here.
    EXPECT_EQ(keys, (std::vector<std::string>{"Version", "ResGroups"}));
}

TEST_F(BundlePackTest, RefusesWhatCannotBePacked) {
    const fs::path content = DataFolder() / "content";
    // Each case is a single file that must stop the pack by itself, with a fragment of the message
    // that tells the reasons apart. The sprite in ui/lost.json is valid JSON, but its texture is
    // not in the folder.
    const struct {
        const char* file;
        const char* text;
        const char* reason;
    } cases[] = {
        {"ui/notes.md", "# notes", "no asset file"},
        {"ui/bad.png", "not an image", "does not load"},
        {"ui/lost.json", R"({"kind":"sprite","texture":"gone"})", "does not load"},
    };
    for (const auto& c : cases) {
        // Without this, ui/notes.md would still be there for the ui/bad.png case and its error
        // could hide the expected one.
        fs::remove_all(content);
        engine::FileBytes::Write(content / c.file, AsBytes(c.text));
        try {
            BundlePacker::Pack({content, Out(), {}});
            ADD_FAILURE() << c.file << ": packed";
        } catch (const bundlepack::PackError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
    fs::remove_all(content);
    // Asset names carry no extension, so these two become a and A, which differ only in case. The
    // different extensions keep the files apart even on a file system that ignores case, which
    // leaves the asset names as the only clash.
    engine::FileBytes::Write(content / "ui/a.txt", AsBytes("1"));
    engine::FileBytes::Write(content / "ui/A.csv", AsBytes("2"));
    EXPECT_THROW(BundlePacker::Pack({content, Out(), {}}), bundlepack::PackError);
}

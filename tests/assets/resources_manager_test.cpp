/*
 * Tests synchronous loading: finding the bundle for a path, opening its dependencies, counting
 * holds on them and caching the loaded object. Tests write and pack content, load from it and then
 * move time in one-second steps. Two clocks matter: a load gives up its hold on the bundles after
 * about 20 seconds, while the object stays cached for about 120. Bundles and objects are therefore
 * checked separately, through the open bundles and hold counts on one side and the object cache on
 * the other.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/tables/TableManager.h"
#include "assets/tables/rows/TableShop.h"
#include "assets/version/VersionManager.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/assets/TextAsset.h"
#include "resources_fixture.h"

using engine::LogLevel;
using engine::TextAsset;
using Strings = std::vector<std::string>;

namespace {

class ResourcesManagerTest : public ResourcesFixture {
protected:
    std::shared_ptr<TextAsset> LoadText(const std::string& path) {
        return Resources().LoadResource<TextAsset>(path);
    }
};

}  // namespace

TEST_F(ResourcesManagerTest, CachesTheObjectWhileItsBundleUnloadsAfterTheDelay) {
    Write("UI/UIGameLoad.txt", "loading");
    Write("UI/Other.txt", "other");
    Pack();

    const auto first = LoadText("UI/UIGameLoad");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Text(), "loading");
    // Kept so that the bundle can still be compared, and asked whether it was unloaded, after its
    // cache entry is gone.
    const auto bundle = Resources().AssetBundleCache.Find("ui.ab")->AssetBundle;
    Wait(5);
    // Case and slash direction do not matter to the cache key. This load is answered from the
    // object cache, so it takes no hold and the count below stays at 1.
    EXPECT_EQ(LoadText("ui\\uigameload"), first);
    EXPECT_EQ(Resources().AssetBundleCache.Find("ui.ab")->AssetBundle, bundle);  // opened once
    EXPECT_EQ(Holds("ui.ab"), 1);

    // 5 + 14 = 19 seconds after the first load, just inside the delay; two more make 21. The
    // cached load at 5 seconds did not extend it, or the bundle would still be open then.
    Wait(14);
    EXPECT_TRUE(IsOpen("ui.ab"));
    Wait(2);
    EXPECT_FALSE(IsOpen("ui.ab"));
    EXPECT_TRUE(bundle->IsUnloaded());
    EXPECT_EQ(LoadText("UI/UIGameLoad"), first);  // still cached and usable
    EXPECT_EQ(first->Text(), "loading");

    Wait(100);  // 121 s after caching: the next load that misses the cache sweeps it
    EXPECT_TRUE(LoadText("UI/Other"));
    EXPECT_FALSE(Resources().dicCacheObject.contains("ui/uigameload"));
    const auto again = LoadText("UI/UIGameLoad");
    EXPECT_NE(again, first);
    EXPECT_EQ(again->Text(), "loading");
}

TEST_F(ResourcesManagerTest, OpensTheDependenciesAndUnloadsThemWithTheBundle) {
    Write("UI/UIGameLoad.txt", "loading");
    DependsOn("UI", {"common.ab"});
    Write("Common/Shared.txt", "shared");
    Pack();

    const auto asset = LoadText("UI/UIGameLoad");
    ASSERT_TRUE(asset);
    EXPECT_EQ(OpenBundles(), (Strings{"common.ab", "ui.ab"}));
    // Nothing asked for common.ab directly, so it has to close along with the bundle that pulled
    // it in.
    Wait(21);
    EXPECT_EQ(OpenBundles(), Strings{});
    EXPECT_EQ(asset->Text(), "loading");
}

TEST_F(ResourcesManagerTest, EveryLoadReleasesTheHoldsItTook) {
    Write("UI/A.txt", "a");
    Write("UI/B.txt", "b");
    DependsOn("UI", {"common.ab"});
    Write("Common/Shared.txt", "shared");
    Pack();

    LoadText("UI/A");
    Wait(10);
    // B is not in the object cache, so this load takes its own hold on both bundles, 10 seconds
    // after the first.
    LoadText("UI/B");  // finds both bundles open
    EXPECT_EQ(Holds("ui.ab"), 2);
    EXPECT_EQ(Holds("common.ab"), 2);
    // At 21 seconds the first load's hold has lapsed and one remains. At 31, 21 after the second
    // load, that one has gone too.
    Wait(11);
    EXPECT_EQ(OpenBundles(), (Strings{"common.ab", "ui.ab"}));  // held by the second load
    Wait(10);
    EXPECT_EQ(OpenBundles(), Strings{});

    // ReleaseRes builds the key as the load does.
    const auto a = LoadText("UI/A");
    // Drops the cached object and closes the bundle at once, without waiting for the delay.
    Resources().ReleaseRes("UI/A");
    EXPECT_FALSE(Resources().dicCacheObject.contains("ui/a"));
    EXPECT_FALSE(IsOpen("ui.ab"));
    EXPECT_EQ(a->Text(), "a");

    // A release taken before Clear does not release what a later load holds.
    Resources().Clear();
    Wait(5);
    LoadText("UI/B");
    Wait(16);
    EXPECT_TRUE(IsOpen("ui.ab"));
    Wait(5);
    EXPECT_FALSE(IsOpen("ui.ab"));
}

TEST_F(ResourcesManagerTest, BundleMissingFromTheVersionFileIsFoundOpenByItsName) {
    Write("Room_Extra/A.txt", "a");
    Write("Room_Extra/B.txt", "b");
    // The bundle is packed into the download folder but left out of the version file.
    Pack({"room_extra.ab"});

    ASSERT_TRUE(LoadText("Room_Extra/A"));
    ASSERT_TRUE(LoadText("Room_Extra/B"));
    EXPECT_EQ(OpenBundles(), Strings{"room_extra.ab"});
    // The second load took a hold on the open bundle; opening it afresh would have logged the
    // error checked below.
    EXPECT_EQ(Holds("room_extra.ab"), 2);
    EXPECT_FALSE(CapturedLog().Contains(LogLevel::Error, "registered already"));
    Wait(21);
    EXPECT_EQ(OpenBundles(), Strings{});
}

TEST_F(ResourcesManagerTest, DependencyWalkStopsBelowSixLevelsAndOpensEachBundleOnce) {
    // l0 -> l1 -> ... -> l8: l0 and six levels below it open.
    for (int level = 0; level <= 8; ++level) {
        const std::string folder = "L" + std::to_string(level);
        Write(folder + "/x.txt", folder);
        if (level < 8) DependsOn(folder, {"l" + std::to_string(level + 1) + ".ab"});
    }
    // a -> b, c; b -> c; c -> a: each opened once and held once.
    Write("A/x.txt", "a");
    DependsOn("A", {"b.ab", "c.ab"});
    Write("B/x.txt", "b");
    DependsOn("B", {"c.ab"});
    Write("C/x.txt", "c");
    DependsOn("C", {"a.ab"});
    Pack();

    ASSERT_TRUE(LoadText("L0/x"));
    // The walk is refused at l7.ab, so l8.ab is never reached and a single log line is expected.
    EXPECT_EQ(OpenBundles(), (Strings{"l0.ab", "l1.ab", "l2.ab", "l3.ab", "l4.ab", "l5.ab", "l6.ab"}));
    int depthLines = 0;
    for (const auto& line : CapturedLog().Lines()) {
        if (line.text.find("dependency stack reach max count(6") != std::string::npos) {
            ++depthLines;
            // Searching backwards from position 0 can match only at the start, so this tests the
            // beginning of the line.
            EXPECT_EQ(line.text.rfind("MirelSDK.ResourcesManager.LoadBundle, path = l7.ab", 0), 0u)
                << line.text;
        }
    }
    EXPECT_EQ(depthLines, 1);

    ASSERT_TRUE(LoadText("A/x"));
    // c.ab is reached from both a.ab and b.ab, and a.ab again through c.ab, yet each counts one
    // hold. Counting every arrival would give 2, and following the cycle would not end by itself.
    for (const char* bundle : {"a.ab", "b.ab", "c.ab"}) EXPECT_EQ(Holds(bundle), 1) << bundle;
}

TEST_F(ResourcesManagerTest, FailedLoadsGiveNullAndLogWhy) {
    Write("UI/Title.txt", "title");
    // This bundle is never written, so each load from UI below runs with a dependency missing.
    DependsOn("UI", {"gone.ab"});
    Pack();
    engine::FileBytes::Write(FilePathTools::GetBundleLoadPath("bad.ab"),
                             engine::crypto::AsBytes("not a bundle"));

    // One case for each stage that can fail: no bundle file, a file that cannot be deciphered, and
    // an open bundle without the asset.
    const struct {
        const char* path;
        const char* logged;
    } cases[] = {
        {"Missing/Title", "Asset not found at path:missing/title"},
        {"Bad/Title", "cannot decipher the bundle bad.ab"},
        {"UI/NoSuchAsset", "No asset nosuchasset"},
    };
    for (const auto& c : cases) {
        // Each message must come from its own case, not from an earlier one.
        CapturedLog().Clear();
        EXPECT_FALSE(LoadText(c.path)) << c.path;
        EXPECT_TRUE(CapturedLog().Contains(c.logged)) << c.path;
    }
    // A missing dependency does not fail the load, and the load's holds are still released.
    EXPECT_EQ(LoadText("UI/Title")->Text(), "title");
    // UI was used by the failed asset lookup and by the load that worked; the bundle can close
    // only if neither keeps a hold.
    Wait(21);
    EXPECT_EQ(OpenBundles(), Strings{});
}

TEST_F(ResourcesManagerTest, UnsafeDependencyNamesFromTheVersionFileAreRefused) {
    Write("UI/Title.txt", "title");
    Pack();
    // Replaces the file Pack wrote, and must do so before the first load, which reads it. One name
    // climbs out of the folder and the other is absolute.
    WriteVersionFile(
        R"({"Version":"v1_0_0","ResGroups":{"Default":{"AssetBundles":{"ui.ab":)"
        R"({"AssetBundleName":"ui.ab","DependenciesBundleNames":["../../escape.ab","/abs.ab"]}}}}})");
    engine::FileBytes::Write(DataFolder() / "escape.ab", engine::crypto::AsBytes("outside"));

    // Refusing a dependency is logged but does not fail the load that named it.
    EXPECT_EQ(LoadText("UI/Title")->Text(), "title");
    EXPECT_TRUE(CapturedLog().Contains(LogLevel::Error, "Refused the bundle name \"../../escape.ab\""));
    EXPECT_TRUE(CapturedLog().Contains(LogLevel::Error, "Refused the bundle name \"/abs.ab\""));
    EXPECT_EQ(OpenBundles(), Strings{"ui.ab"});
}

TEST_F(ResourcesManagerTest, LoadBeforeTheLocalVersionFileFails) {
    Write("UI/Title.txt", "title");
    Pack();
    // The version manager on the host never ran its first-use initialisation, so it has no local model.
    engine::SceneObject::Create("versions")->AddComponent<VersionManager>();

    // The bundle is packed and in place, so the missing version data is the sole reason for this
    // failure.
    EXPECT_FALSE(LoadText("UI/Title"));
    EXPECT_TRUE(CapturedLog().Contains(LogLevel::Error, "no local version file"));
    EXPECT_EQ(OpenBundles(), Strings{});
}

TEST_F(ResourcesManagerTest, AlwaysCacheKeepsBundlesAndObjects) {
    Write("UI/Title.txt", "title");
    Write("UI/Other.txt", "other");
    Pack();
    Resources().SetAlwaysCache(true);

    const auto title = LoadText("UI/Title");
    // Well past both the bundle delay and the object lifetime.
    Wait(200);
    // This misses the object cache, which is what normally sweeps expired objects. The title
    // surviving it shows that the sweep is off, not merely that it had no occasion to run.
    EXPECT_TRUE(LoadText("UI/Other"));
    EXPECT_EQ(LoadText("UI/Title"), title);
    EXPECT_TRUE(IsOpen("ui.ab"));
}

TEST_F(ResourcesManagerTest, SpriteWithADestroyedTextureIsLoadedAgain) {
    CopyFixture("ui/common/btn.png", "UI/Common/btn.png");
    CopyFixture("ui/common/btn.json", "UI/Common/btn.json");
    Pack();

    const auto sprite = Resources().LoadResource<engine::Sprite>("UI/Common/Btn");
    ASSERT_TRUE(sprite);
    Wait(21);
    // The bundle has closed by now, so the same sprite can only come from the object cache.
    EXPECT_EQ(Resources().LoadResource<engine::Sprite>("UI/Common/Btn"), sprite);
    // Destroys the texture alone. The sprite stays in the cache, so the next load has to notice
    // that its texture is gone rather than return it.
    engine::DestroyImmediate(engine::Ref<engine::Object>(sprite->Texture()));

    const auto again = Resources().LoadResource<engine::Sprite>("UI/Common/Btn");
    ASSERT_TRUE(again);
    EXPECT_NE(again, sprite);
    EXPECT_TRUE(again->HasLiveTexture());
}

TEST_F(ResourcesManagerTest, AtlasesAreKeptOnlyWhenTheBuildSettingsAllowIt) {
    CopyFixture("spriteatlas/icons.json", "SpriteAtlas/Icons/Icons.json");
    CopyFixture("spriteatlas/icons_sheet.png", "SpriteAtlas/Icons/icons_sheet.png");
    // The same icon data under the SD name, so the two atlases differ by name and object, not by
    // content.
    CopyFixture("spriteatlas/icons.json", "SpriteAtlas/Icons/Icons.SD.json");
    Pack();

    const auto atlas = Resources().LoadSpriteAtlas("Icons/Icons");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(Resources().GetSprite("Icons/Icons", "coin")->GetRect(), (engine::Rect{8, 8, 8, 8}));
    EXPECT_FALSE(Resources().GetSprite("Icons/Icons", "nothing"));
    // An unknown atlas gives null just as an unknown sprite does, but it also logs the atlas and
    // sprite names.
    EXPECT_FALSE(Resources().GetSprite("Nothing/Nothing", "coin"));
    EXPECT_TRUE(CapturedLog().Contains(LogLevel::Error, "sprite load error:Nothing/Nothing:coin"));
    // Longer than both the bundle delay and the object lifetime, and the same atlas still comes
    // back.
    Wait(130);
    EXPECT_EQ(Resources().LoadSpriteAtlas("Icons/Icons"), atlas);

    // The caller keeps using the plain name; the switch makes the manager load and store the atlas
    // under the name with .SD added.
    Resources().UseSDAtlas(true);
    const auto sd = Resources().LoadSpriteAtlas("Icons/Icons");
    ASSERT_TRUE(sd);
    EXPECT_NE(sd, atlas);
    EXPECT_TRUE(Resources().loadedAtlasDict.contains("Icons/Icons.SD"));

    // Not allowed: neither kept nor cached, so a request after the bundle closed loads it again.
    Resources().UseSDAtlas(false);
    // Empties the stores before the setting changes, so anything found in them below would have
    // come from the load that follows.
    Resources().ClearAllCache(true);
    ConfigurationController::Instance().CanAddAtlasToObjectCache = false;
    const auto uncached = Resources().LoadSpriteAtlas("Icons/Icons");
    ASSERT_TRUE(uncached);
    EXPECT_TRUE(Resources().loadedAtlasDict.empty());
    EXPECT_TRUE(Resources().dicCacheObject.empty());
    Wait(21);
    EXPECT_NE(Resources().LoadSpriteAtlas("Icons/Icons"), uncached);
}

TEST_F(ResourcesManagerTest, TablesLoadThroughTheBundleLoaderWhileItLives) {
    std::filesystem::create_directories(Content() / "configs");
    std::filesystem::copy_file(SourceDir() / "content/configs/shop.json", Content() / "configs/shop.json");
    Pack();
    // Called for its effect: it creates the manager that table loading goes through.
    Resources();
    EXPECT_TRUE(AssetConfigController::Instance().UseAssetBundle);
    MirelSDK::TableManager::Instance()->InitLocation("configs");

    const auto shop = MirelSDK::TableManager::Instance()->GetTable<TableShop>();
    ASSERT_FALSE(shop.empty());
    EXPECT_EQ(shop.front().id, 1);
    // The entry shows that the table's text came through the resource manager. Its key joins the
    // location given above and the table's name.
    EXPECT_TRUE(Resources().dicCacheObject.contains("configs/shop"));

    // Destroying the host object takes the manager with it. Table loading then returns null, even
    // for a table that loaded a moment ago.
    engine::DestroyImmediate(engine::Ref<engine::Object>(Resources().GetSceneObject()));
    EXPECT_FALSE(MirelSDK::TableManager::LoadTextAsset("configs/shop"));
}

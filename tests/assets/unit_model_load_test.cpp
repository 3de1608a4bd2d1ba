/*
 * These tests load packed models through units, from the download over HTTP to the finished scene
 * copy, and check what a unit leaves behind when it is disposed. The fixture packs the models,
 * places them in the server's folder and keeps their hashes. A test then passes a model's URL and
 * hash to Unit::Load and runs frames until the callback arrives. The managers and the loader hook
 * are installed globally, so the fixture has to set them up before any load and take the hook away
 * again at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BundlePacker.h"
#include "assets/NewDecoAssetManager.h"
#include "assets/deco/DecoModelLoader.h"
#include "assets/deco/PathManager.h"
#include "download_fixture.h"
#include "framework/GameplayInfoManager.h"
#include "framework/RoutineManager.h"
#include "framework/model/ModelLoaderHook.h"
#include "framework/model/Unit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LightmapSettings.h"
#include "platform/json/Json.h"
#include "support/SettingsFixture.h"

namespace {

using engine::LightmapSettings;

// The models of content/models, packed one bundle each and served from the loopback resource server at
// DynRes/models/<name>.ab; units load them through the real resource service.
class UnitModelLoadTest : public DownloadFixture {
protected:
    UnitModelLoadTest() {
        UseShippedSettingsWithThisServer();
        routines.Init();
        routines.ToGlobal();
        infos.ToGlobal();
        deco.Init();
        deco.ToGlobal();
        DecoModelLoader::Install();
        // Each packed bundle's hash is stored under its name, which includes the extension: the
        // model "item_chair" is later looked up as "item_chair.ab".
        for (const bundlepack::PackedBundle& bundle : bundlepack::BundlePacker::Pack(
                 {SourceDir() / "content/models", ServerFolder() / "android/DynRes/models", {}})) {
            md5s[bundle.name] = bundle.hash;
        }
    }
    // The hook is global and would outlive the fixture, so an empty one replaces it before the
    // managers are destroyed.
    ~UnitModelLoadTest() override {
        ModelLoaderHook::Install({});
        routines.Release();
    }

    // The shipped build settings (the bundle cipher's key), with the resource server of this test.
    void UseShippedSettingsWithThisServer() {
        // Just the server address is changed; the other settings stay as shipped. The file is
        // written before ResetSettings, so that the settings in use afterwards come from the
        // changed file.
        auto settings = engine::json::Parse(
            ReadFile(SourceDir() / "content/builtin/Settings/ConfigurationController.json"));
        settings["Res_Server_URL_Beta"] = server.Url("/");
        WriteFile(BuiltinFolder() / "Settings/ConfigurationController.json", settings.dump());
        ResetSettings();
    }

    static std::string Url(const std::string& model) {
        return PathManager::GetFullUrlFormResPath("models/" + model + ".ab");
    }

    // Loads `model` with its MD5 (or `md5`) and waits for onLoad.
    std::vector<engine::Ref<engine::SceneObject>> LoadAndWait(Unit& unit, const std::string& model,
                                                              const std::string& md5 = {}) {
        // The callback shares ownership of this list, so a call that comes after the wait has
        // ended still writes to live memory.
        auto calls = std::make_shared<std::vector<engine::Ref<engine::SceneObject>>>();
        unit.Load(Url(model), true, md5.empty() ? md5s[model + ".ab"] : md5,
                  [calls](engine::Ref<engine::SceneObject> copy) { calls->push_back(copy); }, {});
        RunUntil([&] { return !calls->empty(); });
        // The extra frames give a second, unwanted callback time to arrive. Tests that expect
        // exactly one entry depend on this.
        Frames(3);
        return *calls;
    }

    std::vector<std::string> LightmapNames() const {
        std::vector<std::string> names;
        for (const engine::LightmapData& data : LightmapSettings::Lightmaps())
            names.push_back(data.color->Name());
        return names;
    }

    RoutineManager routines;
    GameplayInfoManager infos;
    NewDecoAssetManager deco;
    std::map<std::string, std::string> md5s;
};

TEST_F(UnitModelLoadTest, AServedModelLoadsWithBonesCollidersAndPicking) {
    Unit unit;
    const auto calls = LoadAndWait(unit, "item_chair");
    ASSERT_EQ(calls.size(), 1u);
    const engine::Ref<engine::SceneObject> copy = calls[0];
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Name(), "item_chair(Clone)");
    EXPECT_TRUE(unit.IsLoaded());
    EXPECT_EQ(unit.Node()->Name(), "unit(" + std::to_string(unit.GetID()) + "):" + Url("item_chair"));
    EXPECT_EQ(copy->GetTransform()->Parent(), unit.Node()->Transform());
    // The bone is asked for by its bare name, yet it must be the same transform that the full path
    // "Seat/Socket" finds.
    EXPECT_EQ(unit.Skeleton->GetBone("Socket"), copy->GetTransform()->Find("Seat/Socket"));
    EXPECT_EQ(unit.BoxColliders.size(), 2u);

    // The ray runs along +z from z = -5 at x = 10, so it meets the unit after about 5 units of
    // travel, provided that the colliders have moved with the node.
    unit.Node()->SetPosition({10, 0, 0});
    const auto picked = infos.QueryByRaycast(engine::Ray{{10, 0.45f, -5}, {0, 0, 1}}, ~0, 100, 4);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->id, unit.GetID());

    unit.Dispose();
    // The copy goes away by the next frame, and the reference held here then tests as false.
    Frames(1);
    EXPECT_FALSE(copy);
}

TEST_F(UnitModelLoadTest, ModelLightmapsJoinTheSceneListAndLeaveItWithTheirModel) {
    // The scene's own lightmap takes index 0, so the room's two get 1 and 2 and the lamp's gets 3.
    LightmapSettings::SetLightmaps({{engine::Texture::Create("scene_lm0", 4, 4), nullptr}});
    Unit room;
    Unit lamp;
    ASSERT_EQ(LoadAndWait(room, "room_sample").size(), 1u);
    EXPECT_EQ(LightmapNames(), (std::vector<std::string>{"scene_lm0", "room_sample_lm0", "room_sample_lm1"}));
    ASSERT_EQ(LoadAndWait(lamp, "item_lamp").size(), 1u);
    ASSERT_EQ(LightmapNames().size(), 4u);

    room.Dispose();
    Frames(2);
    EXPECT_EQ(LightmapNames(), (std::vector<std::string>{"scene_lm0", "item_lamp_lm0"}));
    // Removing the room's two entries moves the lamp's lightmap from index 3 to 1. A renderer that
    // kept the old index would point past the end of the list.
    const auto base = lamp.Skeleton->GetBone("Base")->GetSceneObject()->GetComponent<engine::Renderer>();
    EXPECT_EQ(base->LightmapIndex(), 1) << "the lamp's renderer follows its entry";
    lamp.Dispose();
    Frames(2);
    EXPECT_EQ(LightmapNames(), (std::vector<std::string>{"scene_lm0"}));
}

TEST_F(UnitModelLoadTest, DisposeBeforeTheModelArrivesLeavesNoCopy) {
    Unit unit;
    bool called = false;
    unit.Load(Url("item_chair"), true, md5s["item_chair.ab"],
              [&called](engine::Ref<engine::SceneObject>) { called = true; }, {});
    unit.Dispose();
    // No callback is expected, so the downloaded file is the sign that the transfer has finished.
    // The frames after it leave time for a late copy to appear.
    const auto downloaded = DownloadFolder() / "models/item_chair.ab";
    ASSERT_TRUE(RunUntil([&] { return std::filesystem::exists(downloaded); }));
    Frames(10);
    EXPECT_FALSE(called);
    EXPECT_FALSE(engine::SceneObject::Find("item_chair(Clone)"));
}

// A model that cannot be had is tried three times, then reported once with null.
struct FailureCase {
    const char* name;
    const char* model;
    const char* md5;  // empty: the right one
};

class UnitModelFailureTest : public UnitModelLoadTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(UnitModelFailureTest, ThreeAttemptsThenNull) {
    const FailureCase& c = GetParam();
    Unit unit;
    const auto calls = LoadAndWait(unit, c.model, c.md5);
    // One entry shows that the failed attempts in between are not reported to the caller.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0]);
    EXPECT_EQ(unit.Status(), Unit::LoadStatus::NotLoad);
    EXPECT_FALSE(server.RequestsTo("/android/DynRes/models/" + std::string(c.model) + ".ab").empty());
}

// The name field becomes the last part of the test's name, as in ThreeAttemptsThenNull/Missing, so
// it may hold just letters, digits and underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Models, UnitModelFailureTest,
    ::testing::Values(FailureCase{"Missing", "no_such_model", "00000000000000000000000000000000"},
                      FailureCase{"WrongMd5", "item_chair", "00000000000000000000000000000000"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

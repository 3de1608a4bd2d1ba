/*
 * Checks how ModelLightmapData adds a model's lightmaps to the global list and takes them out
 * again. Instantiating a model appends its entries and shifts its renderers' indices by the
 * position where they start; destroying it removes that block, and models further along must
 * follow their moved entries. The helpers build such models from templates and check the link by
 * lightmap name, as the positions change. Removal happens in the frame after Destroy, hence the
 * Frames calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/model/ModelLightmapData.h"
#include "platform/assets/TemplateBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LightmapSettings.h"
#include "support/EngineFixture.h"

namespace {

using engine::LightmapSettings;

std::vector<std::string> LightmapNames() {
    std::vector<std::string> names;
    for (const engine::LightmapData& data : LightmapSettings::Lightmaps()) {
        // An entry without a colour texture gives an empty name instead of being left out, so
        // positions here match the renderers' lightmap indices.
        names.push_back(data.color ? data.color->Name() : "");
    }
    return names;
}

// A model whose renderers "Part0".."PartN-1" use its own lightmaps "<name>_lm0".., one per part, the
// parts in reverse order so a renderer's own index differs from its part number.
engine::TemplateBuilder LightmappedModel(const std::string& name, int maps) {
    engine::json::Json infos = engine::json::Json::array();
    engine::json::Json colors = engine::json::Json::array();
    engine::json::Json dirs = engine::json::Json::array();
    engine::TemplateBuilder model(name);
    for (int i = 0; i < maps; ++i) {
        const std::string part = "Part" + std::to_string(i);
        model.Child(engine::TemplateBuilder(part).Component("Renderer"));
        // For two maps, Part0 gets index 1 and offset 0, and Part1 gets index 0 and offset 0.25.
        // These indices count within the model's own list, not the global one.
        infos.push_back({{"renderer", part},
                         {"lightmapIndex", maps - 1 - i},
                         {"lightmapOffsetScale", {0.5, 0.5, 0.25 * i, 0}}});
        // The textures stay in forward order; only the indices above are reversed.
        colors.push_back(name + "_lm" + std::to_string(i));
        dirs.push_back(name + "_dir" + std::to_string(i));
    }
    model.Component("ModelLightmapData",
                    {{"m_RendererInfo", infos}, {"m_Lightmaps", colors}, {"m_LightDirs", dirs}});
    return model;
}

// The part must exist, since the result of Find is used unchecked.
engine::Ref<engine::Renderer> PartRenderer(const engine::Ref<engine::SceneObject>& model, int part) {
    return model->GetTransform()
        ->Find("Part" + std::to_string(part))
        ->GetSceneObject()
        ->GetComponent<engine::Renderer>();
}

// Each renderer of the model shows the lightmap named after the model's own entry it was given.
void ExpectRenderersOnOwnEntries(const engine::Ref<engine::SceneObject>& model, int maps) {
    const auto names = LightmapNames();
    for (int i = 0; i < maps; ++i) {
        const int index = PartRenderer(model, i)->LightmapIndex();
        // The bounds are checked first because names[index] below does not check them. A failed
        // ASSERT leaves this helper only; the calling test goes on.
        ASSERT_GE(index, 0);
        ASSERT_LT(index, static_cast<int>(names.size()));
        // The name is cut at the first bracket to drop a suffix added to a copy; without a bracket
        // the whole name is used. Part0 of a two-map model "room" must show "room_lm1".
        EXPECT_EQ(names[index],
                  model->Name().substr(0, model->Name().find('(')) + "_lm" + std::to_string(maps - 1 - i));
    }
}

class ModelLightmapTest : public EngineFixture {
protected:
    ModelLightmapTest() {
        // One scene lightmap comes first, so the first model's block starts at 1 and a forgotten
        // shift would show up as a wrong index.
        LightmapSettings::SetLightmaps({{engine::Texture::Create("scene_lm0", 4, 4), nullptr}});
    }
};

TEST_F(ModelLightmapTest, ACopySplicesItsLightmapsInAndTakesThemOutWhenDestroyed) {
    engine::Ref<engine::SceneObject> room = LightmappedModel("room", 2).Build()->Instantiate();

    EXPECT_EQ(LightmapNames(), (std::vector<std::string>{"scene_lm0", "room_lm0", "room_lm1"}));
    EXPECT_EQ(LightmapSettings::Lightmaps()[2].dir->Name(), "room_dir1");
    const auto data = room->GetComponent<ModelLightmapData>();
    // Position 1 is where the model's block starts, equal to the number of entries that were there
    // before it.
    EXPECT_EQ(data->myLightMapDataInLightMapSettingIndex, 1);
    EXPECT_EQ(data->_debugOldLightMapDataCount, 1);
    // Part0 has the model's own index 1, and the block starts at 1, so the global index is 2.
    EXPECT_EQ(PartRenderer(room, 0)->LightmapIndex(), 2);
    EXPECT_EQ(PartRenderer(room, 1)->LightmapScaleOffset(), glm::vec4(0.5, 0.5, 0.25, 0));
    ExpectRenderersOnOwnEntries(room, 2);

    engine::Destroy(room);
    Frames(1);
    EXPECT_EQ(LightmapNames(), (std::vector<std::string>{"scene_lm0"}));
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 0);
}

TEST_F(ModelLightmapTest, RemovingTheFirstModelMovesTheLaterModelsRenderersWithTheirEntries) {
    engine::Ref<engine::SceneObject> a = LightmappedModel("a", 2).Build()->Instantiate();
    engine::Ref<engine::SceneObject> b = LightmappedModel("b", 3).Build()->Instantiate();
    engine::Ref<engine::SceneObject> c = LightmappedModel("c", 1).Build()->Instantiate();
    // One scene entry and the models' 2 + 3 + 1 make 7.
    ASSERT_EQ(LightmapNames().size(), 7u);

    engine::Destroy(a);
    Frames(1);
    // Removing the two entries of a moves the start of b from 3 to 1 and that of c from 6 to 4.
    // Renderers that kept their old indices would show the wrong map or point past the end.
    EXPECT_EQ(LightmapNames(), (std::vector<std::string>{"scene_lm0", "b_lm0", "b_lm1", "b_lm2", "c_lm0"}));
    ExpectRenderersOnOwnEntries(b, 3);
    ExpectRenderersOnOwnEntries(c, 1);
    // Five entries remain, while a had counted one before it was added. The difference comes from
    // the later models; it is logged as an error, but the removal still goes through.
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error,
                                       "ModelLightmapData :  LightmapSetting.LightmapData's count (5) is not "
                                       "same as before (1)"));

    engine::Destroy(b);
    Frames(1);
    EXPECT_EQ(LightmapNames(), (std::vector<std::string>{"scene_lm0", "c_lm0"}));
    // The entry of c has moved a second time, from 4 to 1, so the shift has to work on indices
    // that were already adjusted.
    ExpectRenderersOnOwnEntries(c, 1);
    engine::Destroy(c);
    Frames(1);
    EXPECT_EQ(LightmapNames(), (std::vector<std::string>{"scene_lm0"}));
}

TEST_F(ModelLightmapTest, WithoutRendererInfoNothingIsSpliced) {
    engine::Ref<engine::SceneObject> model = engine::TemplateBuilder("plain")
                                                 .Component("ModelLightmapData", {{"m_Lightmaps", {"x"}}})
                                                 .Build()
                                                 ->Instantiate();
    EXPECT_EQ(LightmapNames(), (std::vector<std::string>{"scene_lm0"}));
    // The index stays at -1 when nothing was added, even though the model lists a lightmap.
    EXPECT_EQ(model->GetComponent<ModelLightmapData>()->myLightMapDataInLightMapSettingIndex, -1);
    engine::Destroy(model);
    Frames(1);
    // Destroying such a model must not take the scene's own entry with it.
    EXPECT_EQ(LightmapNames(), (std::vector<std::string>{"scene_lm0"}));
}

TEST_F(ModelLightmapTest, AListShortenedMeanwhileIsLeftAlone) {
    engine::Ref<engine::SceneObject> room = LightmappedModel("room", 2).Build()->Instantiate();
    // Empties the list while the model still remembers a block of two starting at 1, so that block
    // no longer exists when the model is destroyed.
    LightmapSettings::SetLightmaps({});
    engine::Destroy(room);
    Frames(1);
    EXPECT_TRUE(LightmapSettings::Lightmaps().empty());
}

TEST_F(ModelLightmapTest, ARendererPathThatLeadsNowhereIsLoggedAndSkipped) {
    engine::Ref<engine::SceneObject> model =
        engine::TemplateBuilder("odd")
            .Child(engine::TemplateBuilder("Mesh").Component("Renderer"))
            .Component("ModelLightmapData",
                       {{"m_RendererInfo", {{{"renderer", "Missing"}}, {{"renderer", "Mesh"}}}},
                        {"m_Lightmaps", {"odd_lm0"}}})
            .Build()
            ->Instantiate();
    // A bad renderer path does not make the instantiation fail, unlike the malformed fields in the
    // last test.
    ASSERT_TRUE(model);
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "no renderer at \"Missing\""));
    EXPECT_EQ(LightmapNames(), (std::vector<std::string>{"scene_lm0", "odd_lm0"}));
    // The entry for Mesh gives no lightmapIndex, which counts as 0; with the block starting at 1
    // the result is 1. It also shows that the entries after the bad one are still handled.
    EXPECT_EQ(model->GetTransform()
                  ->Find("Mesh")
                  ->GetSceneObject()
                  ->GetComponent<engine::Renderer>()
                  ->LightmapIndex(),
              1);
    // The template lists no direction textures at all, so the missing one becomes null and the
    // lightmap is still added.
    EXPECT_FALSE(LightmapSettings::Lightmaps()[1].dir) << "fewer direction textures than lightmaps";
}

TEST_F(ModelLightmapTest, MalformedFieldsFailTheTemplate) {
    // The three cases are a string where a list is expected, a renderer entry without its path,
    // and a number in place of a lightmap name. Each makes Instantiate give null.
    for (const engine::json::Json& fields : {engine::json::Json{{"m_RendererInfo", "Mesh"}},
                                             engine::json::Json{{"m_RendererInfo", {{{"lightmapIndex", 0}}}}},
                                             engine::json::Json{{"m_Lightmaps", {1}}}}) {
        EXPECT_FALSE(
            engine::TemplateBuilder("bad").Component("ModelLightmapData", fields).Build()->Instantiate())
            << fields.dump();
    }
}

}  // namespace

/*
 * Pins how RendererWrapper switches a renderer on and off and writes a colour into its material.
 * The wrapper reports a missing renderer once, when it is built, and its later calls then do
 * nothing. Colours go to the shared material, so each renderer using that material shows the
 * change.
 */
#include <gtest/gtest.h>

#include "framework/scene/RendererWrapper.h"
#include "platform/engine/Engine.h"
#include "support/EngineFixture.h"

namespace {

const glm::vec4 kRed{1, 0, 0, 1};

class RendererWrapperTest : public EngineFixture {
protected:
    // Passing null is allowed and leaves the renderer without a material, which the last test
    // relies on.
    engine::Ref<engine::Renderer> NewMesh(const std::shared_ptr<engine::MeshMaterial>& material) {
        auto mesh = engine::SceneObject::Create("Mesh")->AddComponent<engine::Renderer>();
        mesh->SetSharedMaterial(material);
        return mesh;
    }
};

TEST_F(RendererWrapperTest, AMissingRendererIsLoggedOnceAndIgnored) {
    engine::Ref<engine::Renderer> destroyed =
        engine::SceneObject::Create("Gone")->AddComponent<engine::Renderer>();
    engine::DestroyImmediate(destroyed->GetSceneObject());

    // An empty reference and one whose object was destroyed must behave alike. The log is cleared
    // on each pass, and the count is read before the setters run, so it covers construction alone.
    for (const engine::Ref<engine::Renderer>& missing : {engine::Ref<engine::Renderer>(), destroyed}) {
        CapturedLog().Clear();
        RendererWrapper wrapper(missing);
        EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "RendererWrapper: renderer is null"));
        wrapper.SetVisible(false);
        wrapper.SetMaterialProperty("_Color", kRed);
    }
}

TEST_F(RendererWrapperTest, SetVisibleSwitchesTheRenderer) {
    auto renderer = engine::SceneObject::Create("Mesh")->AddComponent<engine::Renderer>();
    RendererWrapper wrapper(renderer);
    wrapper.SetVisible(false);
    EXPECT_FALSE(renderer->Enabled());
    wrapper.SetVisible(true);
    EXPECT_TRUE(renderer->Enabled());
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 0);

    // The wrapper was built on a living renderer, so this shows that the check is made again at
    // the call and not just in the constructor.
    engine::DestroyImmediate(renderer->GetSceneObject());
    wrapper.SetVisible(false);  // the renderer went meanwhile: nothing happens
}

TEST_F(RendererWrapperTest, AMaterialColourShowsOnEveryRendererSharingIt) {
    auto shared = engine::MeshMaterial::Create("Wood");
    auto first = NewMesh(shared);
    auto second = NewMesh(shared);
    auto other = NewMesh(engine::MeshMaterial::Create("Metal"));

    RendererWrapper(first).SetMaterialProperty("_Color", kRed);
    // The second renderer was never wrapped; it sees red because the write went into the material
    // and not into a copy made for the first. The Metal material has no such colour set, so its
    // lookup stays empty.
    EXPECT_EQ(second->SharedMaterial()->GetColor("_Color"), kRed);
    EXPECT_FALSE(other->SharedMaterial()->GetColor("_Color"));

    auto copy = engine::Instantiate(second->GetSceneObject())->GetComponent<engine::Renderer>();
    EXPECT_EQ(copy->SharedMaterial(), shared) << "a copy draws with the same material";
}

TEST_F(RendererWrapperTest, ARendererWithoutASharedMaterialIsLeftAlone) {
    // One renderer was never given a material and the other was given null explicitly. In both
    // cases the colour is dropped silently, and none is created to hold it.
    auto plain = engine::SceneObject::Create("Plain")->AddComponent<engine::Renderer>();
    auto bare = NewMesh(nullptr);
    RendererWrapper(plain).SetMaterialProperty("_Color", kRed);
    RendererWrapper(bare).SetMaterialProperty("_Color", kRed);
    EXPECT_FALSE(bare->SharedMaterial());
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 0);
}

}  // namespace

/*
 * Pins down how render textures are pooled and how cameras are drawn into them. The first fixture
 * publishes a RenderTextureFactory globally; the second builds on it with a RoutineManager, a
 * camera and a raw image, which the scene renderers need before they are constructed. The renderer
 * tests then step time with Frames and look at what reached the camera, the image and the visitor.
 * Several finish by creating a texture of the same size and depth, which shows through pointer
 * identity that Dispose returned the old one to the pool.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/RenderTextureFactory.h"
#include "framework/RoutineManager.h"
#include "framework/Texture2DFactory.h"
#include "framework/render/CameraTextureVisitor.h"
#include "framework/render/PhotoGrapher.h"
#include "framework/render/SceneRenderer.h"
#include "framework/render/SceneRenderer2.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

using Texture = std::shared_ptr<engine::RenderTexture>;

// The factory is made global in the constructor, so code that looks it up, such as the renderers
// in the derived fixture, shares the pool that the tests inspect directly.
class RenderTexturePoolTest : public EngineFixture {
protected:
    RenderTexturePoolTest() { factory.ToGlobal(); }

    RenderTextureFactory factory;
};

// Pooling goes by size and depth, not by name: "b" receives the texture that was "a", renamed. At
// most two idle textures are kept for one such key.
TEST_F(RenderTexturePoolTest, TexturesComeBackByKeyTwoAKey) {
    const Texture a = factory.Create("a", 512, 512, 24);
    EXPECT_EQ(a->AntiAliasing(), 2);
    factory.Destroy(a);
    const Texture b = factory.Create("b", 512, 512, 24);
    EXPECT_EQ(b, a);
    EXPECT_EQ(b->Name(), "b");
    const Texture c = factory.Create("c", 512, 512, 0);
    EXPECT_NE(c, a);

    // Both are created while b is still lent, so three textures of one key are out at once. Giving
    // back b and d fills the two places, and e is released instead of stored.
    const Texture d = factory.Create("d", 512, 512, 24);
    const Texture e = factory.Create("e", 512, 512, 24);
    factory.Destroy(b);
    factory.Destroy(d);
    factory.Destroy(e);
    EXPECT_FALSE(b->IsReleased());
    EXPECT_FALSE(d->IsReleased());
    EXPECT_TRUE(e->IsReleased());
    // Last given back comes out first; the released one is forgotten.
    EXPECT_EQ(factory.Create("x", 512, 512, 24), d);
    EXPECT_EQ(factory.Create("y", 512, 512, 24), b);
    EXPECT_NE(factory.Create("z", 512, 512, 24), e);
}

// A texture stored twice would be lent to two owners at once, so c differing from a shows that the
// second return was ignored. The foreign texture has the same size and depth and was returned
// last; had it been accepted, it would have come out first instead of a.
TEST_F(RenderTexturePoolTest, GivingBackTwiceOrWhatWasNotLentDoesNothing) {
    const Texture a = factory.Create("a", 64, 64, 24);
    factory.Destroy(a);
    factory.Destroy(a);
    factory.Destroy(std::make_shared<engine::RenderTexture>(64, 64, 24));
    factory.Destroy(nullptr);
    EXPECT_EQ(factory.Create("b", 64, 64, 24), a);
    EXPECT_NE(factory.Create("c", 64, 64, 24), a);
}

TEST_F(RenderTexturePoolTest, AntiAliasingReachesTexturesInUsePooledAndLater) {
    const Texture used = factory.Create("used", 32, 32, 24);
    const Texture pooled = factory.Create("pooled", 16, 16, 24);
    // Returned before the change, so this texture can get the new value only if the factory also
    // walks its idle textures.
    factory.Destroy(pooled);
    factory.SetAntiAliasing(1);
    EXPECT_EQ(used->AntiAliasing(), 1);
    EXPECT_EQ(pooled->AntiAliasing(), 1);
    // No 8x8 texture was pooled, so this one is newly made and shows that the setting is
    // remembered for later creations.
    EXPECT_EQ(factory.Create("later", 8, 8, 0)->AntiAliasing(), 1);

    CapturedLog().Clear();
    factory.SetAntiAliasing(3);  // refused by the platform: logged, nothing thrown
    // The factory field keeps the requested 3 although the texture stays at 1, so after a refusal
    // the two disagree.
    EXPECT_EQ(factory.antiAliasing, 3);
    EXPECT_EQ(used->AntiAliasing(), 1);
}

TEST_F(RenderTexturePoolTest, ClearUnUsedAndReleaseFreeStorage) {
    const Texture used = factory.Create("used", 32, 32, 24);
    const Texture pooled = factory.Create("pooled", 32, 32, 24);
    factory.Destroy(pooled);
    // Frees idle textures and forgets them, leaving lent ones alone. Release, further down, also
    // frees the texture that is still in use.
    factory.ClearUnUsed();
    EXPECT_TRUE(pooled->IsReleased());
    EXPECT_FALSE(used->IsReleased());
    EXPECT_NE(factory.Create("again", 32, 32, 24), pooled);

    factory.Release();
    EXPECT_TRUE(used->IsReleased());
}

// The requested 1024x512 is not applied: the texture starts as 2x2 in the default format.
// Destroying it drops its pixels, and a null texture is tolerated.
TEST_F(RenderTexturePoolTest, Texture2DFactoryMakesNamedTwoByTwoTexturesAndReleasesThem) {
    Texture2DFactory pictures;
    const auto texture = pictures.CreateTexture("room_12", 1024, 512);
    EXPECT_EQ(texture->Name(), "room_12");
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->Format(), engine::Texture2D::kDefaultFormat);
    pictures.DestroyTexture(texture);
    EXPECT_TRUE(texture->IsReleased());
    EXPECT_TRUE(texture->Pixels().empty());
    pictures.DestroyTexture(nullptr);
}

// The getter has a side effect: it returns the flag and clears it, so one arming gives exactly one
// true. An extra read, even for logging, would use up the copy.
TEST(CameraTextureVisitorTest, ReadingTheCopyFlagDisarmsIt) {
    CameraTextureVisitor visitor;
    EXPECT_FALSE(visitor.CopyRTOnce());
    visitor.CopyRTOnce(true);
    EXPECT_TRUE(visitor.CopyRTOnce());
    EXPECT_FALSE(visitor.CopyRTOnce());
}

class SceneRendererTest : public RenderTexturePoolTest {
protected:
    SceneRendererTest() {
        routines.Init();
        routines.ToGlobal();
        camera = engine::SceneObject::Create("RoomCamera")->AddComponent<engine::Camera>();
        image = engine::SceneObject::Create("Snapshot")->AddComponent<engine::RawImage>();
        // Fractional on purpose: the renderer must cut 300.7 x 200.2 down to 300 x 200 rather than
        // round the width up to 301.
        image->GetRectTransform()->SetSizeDelta({300.7f, 200.2f});
    }
    ~SceneRendererTest() override {
        // The provider is static and would otherwise carry over into later tests, one of which
        // depends on there being none.
        SceneRenderer2::SetViewportSizeProvider({});
        routines.Release();
    }

    RoutineManager routines;
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::RawImage> image;
};

// The constructor connects camera and image to one pooled texture. Render draws at once, then
// leaves the camera enabled until the given time has passed.
TEST_F(SceneRendererTest, SceneRendererShowsAPooledTextureAndSwitchesTheCameraOff) {
    SceneRenderer renderer("UICongrateRT", camera, image);
    const Texture texture = camera->TargetTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Name(), "UICongrateRT");
    EXPECT_EQ(texture->Width(), 300);
    EXPECT_EQ(texture->Height(), 200);
    EXPECT_EQ(texture->Depth(), 24);
    EXPECT_EQ(image->GetTexture(), texture);

    camera->SetEnabled(false);
    renderer.Render(0.1f);
    EXPECT_TRUE(camera->Enabled());
    // No frame has run yet, so this single render happened inside Render itself.
    EXPECT_EQ(camera->RenderCount(), 1);
    EXPECT_EQ(texture->Contents(), "RoomCamera#1");
    Frames(1, 0.05f);
    renderer.Render(0.1f);  // restarts the switch-off
    // Now 0.10 s have passed since the first call but only 0.05 s since the second. A switch-off
    // left over from the first call could already have disabled the camera here.
    Frames(1, 0.05f);
    EXPECT_TRUE(camera->Enabled());
    // Brings the time since the second call to 0.15 s, beyond its 0.1 s.
    Frames(2, 0.05f);
    EXPECT_FALSE(camera->Enabled());

    renderer.Dispose();
    EXPECT_FALSE(camera->TargetTexture());
    EXPECT_FALSE(image->GetTexture());
    EXPECT_EQ(factory.Create("next", 300, 200, 24), texture);
}

// Here the image stays blank until a single frame has been copied. The sequence is wait, two frame
// ends, arm the visitor, copy during the next render, then show the copy and disable the camera.
TEST_F(SceneRendererTest, SceneRenderer2CopiesOneFrameAfterTheWaitAndTwoFrameEnds) {
    auto visitor = camera->GetSceneObject()->AddComponent<CameraTextureVisitor>();
    SceneRenderer2::SetViewportSizeProvider([] { return glm::vec2(1080.9f, 1134.4f); });
    SceneRenderer2 renderer("UIInhomeBottomRT", camera, image);
    camera->SetEnabled(false);

    renderer.Render(0.3f);
    EXPECT_TRUE(camera->Enabled());
    EXPECT_FALSE(image->GetTexture());
    // Fully transparent until the copy exists, so the image does not show an untextured rectangle
    // in the meantime.
    EXPECT_EQ(image->Color(), glm::vec4(0, 0, 0, 0));
    EXPECT_EQ(image->GetMaterialFloat("_ColorMask"), 15);

    Frames(2, 0.2f);  // the wait ends in frame 2 (0.4 s)
    EXPECT_FALSE(visitor->RT);
    Frames(1, 0.2f);  // end of frame 3: the copy is armed
    ASSERT_TRUE(visitor->RT);
    EXPECT_EQ(visitor->RT->Width(), 1080);
    EXPECT_EQ(visitor->RT->Height(), 1134);
    // The copy has one sample, unlike the 2 that the factory gives a texture by default.
    EXPECT_EQ(visitor->RT->AntiAliasing(), 1);
    EXPECT_EQ(visitor->RT->Contents(), "");
    Frames(1, 0.2f);  // frame 4 renders into it and shows it
    EXPECT_EQ(visitor->RT->Contents(), "RoomCamera#4");
    EXPECT_EQ(image->GetTexture(), visitor->RT);
    EXPECT_EQ(image->Color(), glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(image->GetMaterialFloat("_ColorMask"), 14);
    EXPECT_FALSE(camera->Enabled());
    // Further frames must leave the copy at render 4, since the camera is off and the one-time
    // copy is used up.
    Frames(3, 0.2f);
    EXPECT_EQ(visitor->RT->Contents(), "RoomCamera#4");
}

// Had the first wait survived, it would have ended in frame 2 at 0.4 s and the copy would be armed
// by the end of frame 3, where the test still expects none. With the restart everything moves one
// frame later, so render 5 is the one copied.
TEST_F(SceneRendererTest, SceneRenderer2RestartsTheWaitWhenRenderedAgain) {
    auto visitor = camera->GetSceneObject()->AddComponent<CameraTextureVisitor>();
    SceneRenderer2::SetViewportSizeProvider([] { return glm::vec2(100, 100); });
    SceneRenderer2 renderer("UIInhomeBottomRT", camera, image);
    renderer.Render(0.3f);
    Frames(1, 0.2f);
    renderer.Render(0.3f);  // at 0.2 s: the wait now ends at 0.5 s
    Frames(2, 0.2f);        // 0.6 s: the wait ended in frame 3
    EXPECT_FALSE(visitor->RT);
    Frames(1, 0.2f);
    ASSERT_TRUE(visitor->RT);
    Frames(1, 0.2f);
    EXPECT_EQ(visitor->RT->Contents(), "RoomCamera#5");
    Frames(3, 0.2f);
    EXPECT_EQ(visitor->RT->Contents(), "RoomCamera#5");

    const Texture copy = visitor->RT;
    renderer.Dispose();
    EXPECT_FALSE(visitor->RT);
    EXPECT_FALSE(camera->Enabled());
    // The copy was made with depth 0, so it is found again under 100x100 with that depth.
    EXPECT_EQ(factory.Create("next", 100, 100, 0), copy);
}

TEST_F(SceneRendererTest, SceneRenderer2WithoutAViewportSizeLogsAnErrorAndShowsNoCopy) {
    auto visitor = camera->GetSceneObject()->AddComponent<CameraTextureVisitor>();
    SceneRenderer2 renderer("UIInhomeBottomRT", camera, image);
    renderer.Render(0.1f);
    // One second is far more than the 0.1 s wait and the following frame ends need, so a missing
    // copy cannot be put down to stopping too early.
    Frames(5, 0.2f);
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "viewport size"));
    EXPECT_FALSE(visitor->RT);
    EXPECT_FALSE(image->GetTexture());
}

// CamCapture must draw even though the camera object is inactive, and afterwards leave it inactive
// with no active render texture, as before the call.
TEST_F(SceneRendererTest, PhotoGrapherGivesAJpegAndPutsTheStateBack) {
    camera->SetTargetTexture(std::make_shared<engine::RenderTexture>(64, 32, 24));
    camera->GetSceneObject()->SetActive(false);
    PhotoGrapher photographer(camera);
    const auto jpeg = photographer.CamCapture();
    ASSERT_TRUE(jpeg);
    ASSERT_GT(jpeg->size(), 2u);
    // 0xFF 0xD8 is the marker that opens a JPEG stream. The size assertion above keeps these index
    // reads in range.
    EXPECT_EQ((*jpeg)[0], 0xFF);
    EXPECT_EQ((*jpeg)[1], 0xD8);
    EXPECT_FALSE(camera->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(engine::RenderTexture::Active());
    EXPECT_EQ(camera->RenderCount(), 1);

    auto bare = engine::SceneObject::Create("Bare")->AddComponent<engine::Camera>();
    // This camera has no target texture, and the constructor rejects it rather than leaving the
    // failure to the capture.
    EXPECT_THROW(PhotoGrapher{bare}, std::invalid_argument);
}

}  // namespace

/*
 * Checks ray casts against box colliders, camera projection, and how often cameras render. Each
 * test builds its own scene through the shared fixture, then compares results with values worked
 * out by hand from default sizes and angles. Ray tests place boxes along the z axis so distances
 * can be read off their near faces. Camera tests either call the projection methods directly or
 * step frames and count renders.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace {

constexpr float kTolerance = 1e-3f;

class PhysicsCameraTest : public EngineFixture {
protected:
    // The object is placed and given its layer before the collider is added. The collider keeps
    // its default size, and the expected distances rely on that being 1 on each side.
    static engine::Ref<engine::BoxCollider> Box(const char* name, glm::vec3 position, int layer) {
        auto object = engine::SceneObject::Create(name);
        object->GetTransform()->SetPosition(position);
        object->SetLayer(layer);
        return object->AddComponent<engine::BoxCollider>();
    }
};

TEST_F(PhysicsCameraTest, RayHitsTheNearerBoxOnTheLayerAsked) {
    engine::LayerMask::SetLayerName(8, "Item");
    engine::LayerMask::SetLayerName(9, "Wall");
    const int item = engine::LayerMask::NameToLayer("Item");
    Box("Far", {0, 0, 10}, item);
    Box("Near", {0, 0, 5}, item);
    Box("Nearest but other layer", {0, 0, 2}, engine::LayerMask::NameToLayer("Wall"));
    // The direction has length 2 on purpose: the expected distance of 4.5 is in world units, so
    // the cast must not measure in multiples of the direction.
    const engine::Ray ray{{0, 0, 0}, {0, 0, 2}};

    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(ray, hit, 100, engine::LayerMask::GetMask("Item")));
    EXPECT_EQ(hit.object->Name(), "Near");
    EXPECT_EQ(hit.collider->GetSceneObject(), hit.object);
    // The near box is centred at z = 5 with a half size of 0.5, so its front face lies at 5 - 0.5
    // = 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, kTolerance);
    EXPECT_NEAR(hit.point.z, 4.5f, kTolerance);

    ASSERT_TRUE(engine::Physics::Raycast(ray, hit, 100, engine::LayerMask::GetMask("Item", "Wall")));
    EXPECT_EQ(hit.object->Name(), "Nearest but other layer");

    // The first cast stops at 4, short of the face at 4.5. The second runs at y = 3, above boxes
    // that reach up to 0.5. Neither may fill in the hit.
    engine::RaycastHit missed;
    EXPECT_FALSE(engine::Physics::Raycast(ray, missed, 4, engine::LayerMask::GetMask("Item")));
    EXPECT_FALSE(
        engine::Physics::Raycast({{0, 3, 0}, {0, 0, 1}}, missed, 100, engine::LayerMask::GetMask("Item")));
    EXPECT_FALSE(missed.object);
}

TEST_F(PhysicsCameraTest, RayMissesDisabledAndInactiveCollidersAndFollowsRotation) {
    auto disabled = Box("Disabled", {0, 0, 3}, 0);
    disabled->SetEnabled(false);
    Box("Inactive", {0, 0, 4}, 0)->GetSceneObject()->SetActive(false);
    auto turned = Box("Turned", {0, 0, 8}, 0);
    // Turning the box 90 degrees about y lays its 4-unit side along z, so it spans 6 to 10.
    // Without the rotation the hit would be at 7.5.
    turned->SetSize({4, 1, 1});
    turned->GetTransform()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));

    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.object->Name(), "Turned");
    EXPECT_NEAR(hit.distance, 6, kTolerance) << "the long side now lies along z";
}

TEST_F(PhysicsCameraTest, CameraProjectsAndUnprojectsScreenPoints) {
    engine::Screen::setResolution(800, 600);
    auto object = engine::SceneObject::Create("Camera");
    object->SetTag(engine::Camera::kMainCameraTag);
    auto camera = object->AddComponent<engine::Camera>();
    // The right half of an 800 by 600 screen starts at x = 400 and is 400 wide, so its centre is
    // (600, 300). The z of a screen point is the depth in front of the camera.
    camera->SetViewportRect({0.5f, 0, 0.5f, 1});
    EXPECT_EQ(engine::Camera::Main(), camera);

    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic);
        camera->SetOrthographic(orthographic);
        const glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 10});
        EXPECT_NEAR(centre.x, 600, kTolerance);
        EXPECT_NEAR(centre.y, 300, kTolerance);
        EXPECT_NEAR(centre.z, 10, kTolerance);

        const glm::vec3 world{1.5f, -2, 7};
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        const glm::vec3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_NEAR(glm::distance(back, world), 0, kTolerance);
        const engine::Ray ray = camera->ScreenPointToRay(screen);
        // Finds the point on the ray closest to the world point. The dot product gives a distance
        // along the ray only if the direction has unit length.
        const glm::vec3 along = ray.origin + ray.direction * glm::dot(world - ray.origin, ray.direction);
        EXPECT_NEAR(glm::distance(along, world), 0, kTolerance) << "the ray passes through the point";
    }

    camera->SetOrthographic(false);
    // Half of 60 degrees is 30, so at depth 10 the top edge of the view is 10 * tan(30°), about
    // 5.77, above the axis.
    const glm::vec3 top = camera->WorldToScreenPoint({0, 10 * std::tan(glm::radians(30.0f)), 10});
    EXPECT_NEAR(top.y, 600, kTolerance) << "60 degrees of vertical field of view";
}

TEST_F(PhysicsCameraTest, EnabledCamerasRenderOnceAFrameAndRenderersKeepLightmaps) {
    auto camera = engine::SceneObject::Create("Camera")->AddComponent<engine::Camera>();
    auto off = engine::SceneObject::Create("Off")->AddComponent<engine::Camera>();
    off->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(camera->RenderCount(), 2);
    EXPECT_EQ(off->RenderCount(), 0);

    auto renderer = engine::SceneObject::Create("Model")->AddComponent<engine::Renderer>();
    renderer->SetLightmapIndex(0);
    renderer->SetLightmapScaleOffset({0.5f, 0.5f, 0.25f, 0});
    engine::LightmapSettings::SetLightmaps({{engine::Texture::Create("Lightmap-0", 512, 512), nullptr}});
    // The copy must carry the index and the scale and offset, since the index refers to an entry
    // in the shared lightmap list.
    auto copy = engine::Instantiate(renderer->GetSceneObject())->GetComponent<engine::Renderer>();
    EXPECT_EQ(copy->LightmapIndex(), 0);
    EXPECT_EQ(copy->LightmapScaleOffset(), glm::vec4(0.5f, 0.5f, 0.25f, 0));
    EXPECT_EQ(engine::LightmapSettings::Lightmaps().at(0).color->Width(), 512);
}

}  // namespace

/*
 * Checks how the camera manager finds the main camera, creates and destroys cameras through the
 * scene object factory, and renders them on demand. Main cameras are made by hand and found by
 * their tag, while the other tests go through the manager's own create and destroy calls.
 */
#include <gtest/gtest.h>

#include "framework/CameraManager.h"
#include "framework/SceneObjectFactory.h"
#include "platform/engine/Engine.h"
#include "support/EngineFixture.h"

namespace {

class CameraManagerTest : public EngineFixture {
protected:
    // The tag is what makes the manager accept this camera as the main one; the object's name
    // plays no part.
    static engine::Ref<engine::Camera> MakeMainCamera(const char* name) {
        engine::Ref<engine::Camera> camera =
            engine::SceneObject::Create(name)->AddComponent<engine::Camera>();
        camera->GetSceneObject()->SetTag(engine::Camera::kMainCameraTag);
        return camera;
    }
};

TEST_F(CameraManagerTest, MainCameraFollowsAReplacementOfADestroyedOne) {
    engine::Ref<engine::Camera> first = MakeMainCamera("First");
    EXPECT_EQ(CameraManager::MainCamera(), first);

    // Immediate destruction leaves no frame between the two cameras, so the manager must notice by
    // itself that the camera it returned before is gone.
    engine::DestroyImmediate(first->GetSceneObject());
    engine::Ref<engine::Camera> second = MakeMainCamera("Second");
    EXPECT_EQ(CameraManager::MainCamera(), second);
}

TEST_F(CameraManagerTest, CreateAndDestroyCameraUseTheFactory) {
    engine::Ref<engine::Camera> camera = CameraManager::CreateCamera("RoomCamera");
    ASSERT_TRUE(camera);
    engine::Ref<engine::SceneObject> object = camera->GetSceneObject();
    EXPECT_EQ(object->Name(), "RoomCamera");
    EXPECT_TRUE(object->KeptAcrossLoads());
    EXPECT_EQ(object->GetTransform()->Parent(), SceneObjectFactory::GetDefaultRoot());

    CameraManager::DestroyCamera(camera);
    Frames(1);
    // The reference tests false once the object is destroyed, and the second destroy call below
    // then receives a dead camera.
    EXPECT_FALSE(object);
    CameraManager::DestroyCamera(camera);  // missing: nothing happens
}

TEST_F(CameraManagerTest, ReRenderAllRendersEachCameraOnceKeepingItsState) {
    engine::Ref<engine::Camera> on = CameraManager::CreateCamera("On");
    engine::Ref<engine::Camera> other = CameraManager::CreateCamera("Other");

    CameraManager::ReRenderAll();
    // No frame is stepped in this test, so the count of 1 comes from the explicit call alone.
    EXPECT_EQ(on->RenderCount(), 1);
    EXPECT_EQ(other->RenderCount(), 1);
    EXPECT_TRUE(on->Enabled());
    EXPECT_TRUE(other->Enabled());
}

}  // namespace

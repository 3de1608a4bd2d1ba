/*
 * Pins the rules of SceneObjectWrapper and TransformUtil for scene objects: what a wrapper answers
 * once its object is gone, which scales and directions it refuses, and how parenting treats the
 * pose. The tests act through the wrapper and read the result from the engine transform, so a
 * wrapper that merely remembered its input would fail. Rejected input leaves the previous value in
 * place, which is why several checks repeat an earlier expectation.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "framework/scene/SceneObjectWrapper.h"
#include "framework/scene/TransformUtil.h"
#include "support/EngineFixture.h"

namespace {

class WrappersSceneObjectTest : public EngineFixture {
protected:
    // The angle is in degrees about +y, and a positive one turns +z towards +x.
    static glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
};

TEST_F(WrappersSceneObjectTest, AWrapperOfADestroyedObjectGivesNeutralValuesAndChangesNothing) {
    auto object = engine::SceneObject::Create("Sofa");
    auto other = engine::SceneObject::Create("Other");
    SceneObjectWrapper wrapper(object);
    SceneObjectWrapper child(other);
    // The wrapper was built while the object lived, so no missing-object path of the constructor
    // is involved; each call has to notice the loss itself.
    engine::DestroyImmediate(object);

    EXPECT_EQ(wrapper.Name(), "");
    EXPECT_FALSE(wrapper.Transform());
    EXPECT_EQ(wrapper.GetInstanceID(), 0);
    EXPECT_FALSE(wrapper.GetActive());
    EXPECT_EQ(wrapper.GetPosition(), glm::vec3(0, 0, 0));
    EXPECT_EQ(wrapper.GetRotation(SceneObjectWrapper::Self), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(wrapper.GetEulerAngles(), glm::vec3(0, 0, 0));
    EXPECT_EQ(wrapper.GetForward(), glm::vec3(0, 0, 0));
    // Scale, rotation and matrix answer with identity values and not zeros, so a caller that
    // multiplies by them changes nothing.
    EXPECT_EQ(wrapper.GetScale(), glm::vec3(1, 1, 1));
    EXPECT_EQ(wrapper.GetChildCount(), 0);
    EXPECT_EQ(wrapper.GetLayer(), 0);
    EXPECT_FLOAT_EQ(wrapper.GetAngleH(), 0);
    EXPECT_EQ(wrapper.GetLocalToWorldMatrix(), glm::mat4(1));
    EXPECT_FALSE(wrapper.GetParent());

    wrapper.SetActive(true);
    wrapper.SetPosition({1, 2, 3});
    wrapper.SetParent(other->GetTransform(), false);
    wrapper.AttachChild(&child, {5, 5, 5});
    wrapper.AttachChild(other->GetTransform(), {5, 5, 5});
    // The other object is alive, so a half-done attach or parenting would show here as a child, a
    // parent or a moved position.
    EXPECT_EQ(other->GetTransform()->ChildCount(), 0);
    EXPECT_FALSE(other->GetTransform()->Parent());
    EXPECT_EQ(other->GetTransform()->LocalPosition(), glm::vec3(0, 0, 0));

    // Point and vector conversions have no neutral answer here and throw, unlike the getters
    // above. Callers must make sure that the object exists first.
    EXPECT_THROW(wrapper.TransformPoint({0, 0, 0}), engine::NullReference);
    EXPECT_THROW(wrapper.InverseTransformVector({0, 0, 0}), engine::NullReference);
}

TEST_F(WrappersSceneObjectTest, WrappingAMissingObjectLogsItsClassOnce) {
    // Braces are needed: with parentheses this would declare a function and construct no wrapper.
    SceneObjectWrapper wrapper{engine::Ref<engine::SceneObject>()};
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "SceneObjectWrapper"));
    EXPECT_FALSE(wrapper.GetSceneObject());
}

TEST_F(WrappersSceneObjectTest, ScalesThatAreNotPositiveAreRefused) {
    auto parent = engine::SceneObject::Create("Room");
    auto object = engine::SceneObject::Create("Lamp");
    object->GetTransform()->SetParent(parent->GetTransform());
    SceneObjectWrapper wrapper(object);

    wrapper.SetScale(0.0f);
    // One component of 0 is enough to refuse the whole vector; the other two are not applied.
    wrapper.SetScale({1, 0, 1}, SceneObjectWrapper::Self);
    EXPECT_EQ(object->GetTransform()->LocalScale(), glm::vec3(1, 1, 1));

    parent->GetTransform()->SetLocalScale({2, 4, 0.5f});
    wrapper.SetScale({2, 2, 2}, SceneObjectWrapper::World);
    // The world scale is divided by the parent's, component by component: 2 / 2 = 1, 2 / 4 = 0.5
    // and 2 / 0.5 = 4.
    EXPECT_EQ(object->GetTransform()->LocalScale(), glm::vec3(1, 0.5f, 4));
    EXPECT_EQ(wrapper.GetScale(SceneObjectWrapper::World), glm::vec3(2, 2, 2));

    // No local scale can reach 3 under a parent scale of 0, so the world request is refused and
    // the old local scale stays. The local setter below does not involve the parent and still
    // works.
    parent->GetTransform()->SetLocalScale({2, 0, 1});
    wrapper.SetScale({3, 3, 3}, SceneObjectWrapper::World);
    EXPECT_EQ(object->GetTransform()->LocalScale(), glm::vec3(1, 0.5f, 4));
    wrapper.SetScale(3.0f);
    EXPECT_EQ(object->GetTransform()->LocalScale(), glm::vec3(3, 3, 3));
}

TEST_F(WrappersSceneObjectTest, RotationsFromDirectionsAndHeadings) {
    auto object = engine::SceneObject::Create("Chair");
    SceneObjectWrapper wrapper(object);
    // Dropping the 7 leaves (3, 0, 0), whose heading is 90 degrees from +z. The length of the
    // vector does not matter.
    wrapper.SetRotationH({3, 7, 0});  // facing +x, the vertical part dropped
    EXPECT_NEAR(wrapper.GetAngleH(), 90, 1e-3);
    EXPECT_NEAR(wrapper.GetForward().x, 1, 1e-5);

    wrapper.SetRotationH({0, 5, 0});  // no horizontal part: unchanged
    EXPECT_NEAR(wrapper.GetAngleH(), 90, 1e-3);
    // A zero direction gives no heading, so the earlier 90 degrees must survive this call too.
    wrapper.SetRotation(glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
    EXPECT_NEAR(wrapper.GetAngleH(), 90, 1e-3);

    wrapper.SetRotation(glm::vec3(0, 1, 0), glm::vec3(0, 1, 0));  // parallel: looks straight up
    EXPECT_NEAR(wrapper.GetForward().y, 1, 1e-5);

    wrapper.SetAngleH(-30);
    EXPECT_NEAR(wrapper.GetAngleH(), -30, 1e-3);
    wrapper.SetEulerAngles({0, 270, 0});
    EXPECT_NEAR(wrapper.GetEulerAngles().y, 270, 1e-3);
    // Yaw(270) and Yaw(-90) are the same orientation held in quaternions of opposite sign.
    // GetAngleH keeps them apart, so compare headings modulo 360.
    EXPECT_NEAR(TransformUtil::GetAngleH(Yaw(270)), 270, 1e-3);
    EXPECT_NEAR(TransformUtil::GetAngleH(Yaw(-90)), -90, 1e-3);
    EXPECT_FLOAT_EQ(TransformUtil::GetAngleH(glm::quat(1, 0, 0, 0)), 0);

    // Starting from a yaw of 10 shows that a failed conversion still writes its output, as the
    // identity. Code that wants to keep its old rotation has to test the result first.
    glm::quat rotation = Yaw(10);
    EXPECT_FALSE(TransformUtil::ToRotation({1, 0, 0}, {0, 0, 0}, rotation));
    EXPECT_EQ(rotation, glm::quat(1, 0, 0, 0));
}

TEST_F(WrappersSceneObjectTest, ParentingAttachingAndDetaching) {
    auto room = engine::SceneObject::Create("Room");
    room->GetTransform()->SetPosition({10, 0, 0});
    auto vase = engine::SceneObject::Create("Vase");
    vase->GetTransform()->SetPosition({1, 2, 3});
    vase->GetTransform()->SetLocalScale({2, 2, 2});
    SceneObjectWrapper roomWrapper(room);
    SceneObjectWrapper vaseWrapper(vase);

    // Keeping the world pose puts the vase at local (-9, 2, 3) under the room at x = 10. The
    // second call, with false, clears that local position to zero but leaves the scale of 2 alone.
    vaseWrapper.SetParent(room->GetTransform(), true);
    EXPECT_EQ(vase->GetTransform()->Position(), glm::vec3(1, 2, 3));
    vaseWrapper.SetParent(room->GetTransform(), false);
    EXPECT_EQ(vase->GetTransform()->LocalPosition(), glm::vec3(0, 0, 0));
    EXPECT_EQ(vase->GetTransform()->LocalScale(), glm::vec3(2, 2, 2));

    // The position and rotation are applied even though the scale is refused, so an attach can
    // take effect in part.
    roomWrapper.AttachChild(&vaseWrapper, {0, 1, 0}, Yaw(90), {1, 0, 1});  // the bad scale is skipped
    EXPECT_EQ(vase->GetTransform()->LocalPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(vase->GetTransform()->LocalScale(), glm::vec3(2, 2, 2));

    roomWrapper.DetachChild(&vaseWrapper);
    EXPECT_FALSE(vase->GetTransform()->Parent());
    // Detaching keeps the world pose: the room's (10, 0, 0) plus the local (0, 1, 0).
    EXPECT_EQ(vase->GetTransform()->Position(), glm::vec3(10, 1, 0));

    // Without pose arguments the attach resets the scale to 1, unlike SetParent above, which kept
    // the 2.
    roomWrapper.AttachChild(vase->GetTransform());
    EXPECT_EQ(roomWrapper.GetChildCount(), 1);
    EXPECT_EQ(vase->GetTransform()->LocalScale(), glm::vec3(1, 1, 1));
    // The cast gives the null the type of a wrapper pointer. Detaching null is ignored and the
    // existing child stays.
    roomWrapper.DetachChild(static_cast<SceneObjectWrapper*>(nullptr));
    EXPECT_EQ(roomWrapper.GetChildCount(), 1);
}

TEST_F(WrappersSceneObjectTest, CopyTransformTakesParentAndPose) {
    auto parent = engine::SceneObject::Create("Parent");
    parent->GetTransform()->SetPosition({0, 5, 0});
    auto source = engine::SceneObject::Create("Source");
    source->GetTransform()->SetParent(parent->GetTransform());
    source->GetTransform()->SetLocalPosition({1, 0, 0});
    source->GetTransform()->SetLocalRotation(Yaw(45));
    source->GetTransform()->SetLocalScale({3, 3, 3});
    auto target = engine::SceneObject::Create("Target");

    // Local values are copied after taking over the source's parent. Copying the world position
    // instead would give a local (1, 5, 0), because the parent stands at y = 5.
    TransformUtil::CopyTransform(source->GetTransform(), target->GetTransform());
    EXPECT_EQ(target->GetTransform()->Parent(), parent->GetTransform());
    EXPECT_EQ(target->GetTransform()->LocalPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(target->GetTransform()->LocalScale(), glm::vec3(3, 3, 3));
    EXPECT_NEAR(TransformUtil::GetAngleH(target->GetTransform()->LocalRotation()), 45, 1e-3);
}

}  // namespace

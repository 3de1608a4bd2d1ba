/*
 * Exercises SceneObjectFactory against a running engine: creation under a shared root, cloning
 * with the world pose kept, deferred destruction and the handling of missing objects and engine
 * failures. A Ref tests false once its object is destroyed, so the tests hold on to Refs and check
 * them again after a step or a destroy call. Errors are counted in the log that the fixture
 * captures.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "framework/SceneObjectFactory.h"
#include "platform/engine/Engine.h"
#include "support/EngineFixture.h"

namespace {

class SceneObjectFactoryTest : public EngineFixture {
protected:
    // Looks only at transforms, so an object with several components is counted once instead of
    // once per component.
    static int CountNamed(const std::string& name) {
        int count = 0;
        for (const engine::Ref<engine::Component>& component : engine::AllLoadedComponents()) {
            if (component.As<engine::Transform>() && component->Name() == name) {
                ++count;
            }
        }
        return count;
    }

    // Compares each coordinate with a tolerance of 0.0001, because a world pose worked out through
    // a parent's position and scale may carry rounding errors.
    static void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
        EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
            << actual.x << "," << actual.y << "," << actual.z;
    }
};

TEST_F(SceneObjectFactoryTest, CreatedObjectsShareOneKeptRoot) {
    // An empty scene to switch to later, so that whatever is still alive after the load came
    // through from before it.
    engine::SceneManager::RegisterScene("Next", [] {});
    engine::Ref<engine::SceneObject> first = SceneObjectFactory::Create(true);
    engine::Ref<engine::SceneObject> second = SceneObjectFactory::Create(true);

    engine::Ref<engine::Transform> root = SceneObjectFactory::GetDefaultRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name(), "SceneObjectFactoryRoot");
    EXPECT_EQ(first->GetTransform()->Parent(), root);
    EXPECT_EQ(second->GetTransform()->Parent(), root);
    // Two Create calls must not leave two roots of the same name behind, which comparing the
    // parents alone would not show.
    EXPECT_EQ(CountNamed("SceneObjectFactoryRoot"), 1);

    engine::SceneManager::LoadScene("Next");
    // Gives the requested scene load a frame to happen before the Refs are checked.
    TheEngine().Step(0.1f);
    EXPECT_TRUE(first);
    EXPECT_TRUE(root);
}

TEST_F(SceneObjectFactoryTest, RootIsMadeAgainOnceItWasDestroyed) {
    engine::Ref<engine::Transform> root = SceneObjectFactory::GetDefaultRoot();
    // Destroys the root at once, so the next request meets a root that was made before but no
    // longer exists.
    engine::DestroyImmediate(root->GetSceneObject());

    engine::Ref<engine::Transform> again = SceneObjectFactory::GetDefaultRoot();
    ASSERT_TRUE(again);
    EXPECT_NE(again, root);
}

TEST_F(SceneObjectFactoryTest, CloneWithoutParentGoesUnderTheTemplatesParentAtItsWorldPose) {
    engine::Ref<engine::SceneObject> parent = engine::SceneObject::Create("P");
    parent->GetTransform()->SetPosition({10, 0, 0});
    parent->GetTransform()->SetLocalScale({2, 2, 2});
    engine::Ref<engine::SceneObject> prototype = engine::SceneObject::Create("T");
    prototype->GetTransform()->SetParent(parent->GetTransform(), false);
    // With the parent at (10, 0, 0) and scaled by 2, this local position is the world position (10
    // + 2 * 1, 2 * 2, 2 * 3) = (12, 4, 6).
    prototype->GetTransform()->SetLocalPosition({1, 2, 3});

    engine::Ref<engine::SceneObject> copy = SceneObjectFactory::Clone(prototype, {});

    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetTransform()->Parent(), parent->GetTransform());
    ExpectNear(copy->GetTransform()->Position(), prototype->GetTransform()->Position());
    // The factor 2 comes from the parent alone. A copy that had also taken the parent's scale into
    // its own would show 4 here.
    ExpectNear(copy->GetTransform()->LossyScale(), {2, 2, 2});
}

TEST_F(SceneObjectFactoryTest, CloneUnderAGivenParentKeepsTheWorldPose) {
    engine::Ref<engine::SceneObject> prototype = engine::SceneObject::Create("T");
    prototype->GetTransform()->SetPosition({1, 2, 3});
    engine::Ref<engine::SceneObject> parent = engine::SceneObject::Create("P");
    parent->GetTransform()->SetPosition({-5, 0, 0});

    // To stay at world (1, 2, 3) under a parent at (-5, 0, 0), the copy has to end up with the
    // local position (6, 2, 3).
    engine::Ref<engine::SceneObject> copy = SceneObjectFactory::Clone(prototype, parent);

    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetTransform()->Parent(), parent->GetTransform());
    ExpectNear(copy->GetTransform()->Position(), {1, 2, 3});
}

TEST_F(SceneObjectFactoryTest, CloneOfARootTemplateWithoutParentIsARootCopy) {
    engine::Ref<engine::SceneObject> prototype = engine::SceneObject::Create("T");
    engine::Ref<engine::SceneObject> copy = SceneObjectFactory::Clone(prototype, {});

    ASSERT_TRUE(copy);
    // Rules out that the template itself is handed back.
    EXPECT_NE(copy, prototype);
    EXPECT_FALSE(copy->GetTransform()->Parent());
}

TEST_F(SceneObjectFactoryTest, MissingObjectsGiveNullOrNothingWithoutErrors) {
    engine::Ref<engine::SceneObject> dead = engine::SceneObject::Create("Dead");
    // This Ref once pointed to an object, unlike the empty {} below; the factory has to treat both
    // as missing.
    engine::DestroyImmediate(dead);

    EXPECT_FALSE(SceneObjectFactory::Clone({}, {}));
    EXPECT_FALSE(SceneObjectFactory::Clone(dead, {}));
    SceneObjectFactory::Destroy({});
    SceneObjectFactory::Destroy(dead);
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 0);
}

TEST_F(SceneObjectFactoryTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    engine::Ref<engine::SceneObject> object = SceneObjectFactory::Create(true);
    SceneObjectFactory::Destroy(object);
    // The object is still usable for the rest of the frame; only the step below removes it.
    EXPECT_TRUE(object);
    TheEngine().Step(0.1f);
    EXPECT_FALSE(object);
}

TEST_F(SceneObjectFactoryTest, EngineFailuresAreLoggedNotThrown) {
    // Made on the main thread, so the clone has a valid template and can fail only because of the
    // thread it runs on.
    engine::Ref<engine::SceneObject> object = engine::SceneObject::Create("O");
    engine::Ref<engine::SceneObject> created;
    engine::Ref<engine::SceneObject> clone;
    // An exception that left this function would end the process through std::terminate, so
    // getting past the join shows that neither call threw.
    std::thread worker([&] {
        // Creating engine objects off the main thread fails inside the TheEngine().
        created = SceneObjectFactory::Create(true);
        clone = SceneObjectFactory::Clone(object, {});
    });
    // The worker writes both Refs, so they may be read only after the join.
    worker.join();

    EXPECT_FALSE(created);
    EXPECT_FALSE(clone);
    // One error for the failed Create and one for the failed Clone.
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 2);
}

}  // namespace

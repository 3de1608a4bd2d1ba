/*
 * Covers the helpers around the scene graph: searches, collection of components, reparenting,
 * cloning and a few per-frame behaviours. Trees are built by hand, and expected results follow
 * from pre-order, where an object comes before its children and a whole branch before the next
 * sibling. The behaviours act when a frame runs, so their tests change the scene, call Frames and
 * then look. Much of the file is about missing objects, where some helpers return nothing and
 * others throw.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/scene/ButtonLongPress.h"
#include "framework/scene/ComponentCollector.h"
#include "framework/scene/ComponentExtensions.h"
#include "framework/scene/ComponentVisitor.h"
#include "framework/scene/Component_Extension.h"
#include "framework/scene/DistanceWatcher.h"
#include "framework/scene/PositionFollower.h"
#include "framework/scene/SceneObjectCloneExtensions.h"
#include "framework/scene/SceneObjectComponentExtensions.h"
#include "framework/scene/SceneObjectHierarchyExtensions.h"
#include "framework/scene/SceneObjectVisitor.h"
#include "framework/scene/TransformExtension.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

using ::testing::ElementsAre;

namespace {

class ScenegraphTest : public EngineFixture {
protected:
    static engine::Ref<engine::SceneObject> Child(const engine::Ref<engine::SceneObject>& parent,
                                                  const char* name) {
        auto child = engine::SceneObject::Create(name);
        // With false the child keeps its local pose instead of its world pose when attached.
        child->GetTransform()->SetParent(parent->GetTransform(), false);
        return child;
    }

    // Turns references into instance ids, so that objects sharing a name can be told apart in a
    // comparison.
    static std::vector<int> Ids(const std::vector<engine::Ref<engine::SceneObject>>& objects) {
        std::vector<int> ids;
        for (const auto& o : objects) ids.push_back(o->InstanceId());
        return ids;
    }
};

// Three objects are called "Item", the root among them. Pre-order finds the deep one under "First"
// before the root's own later child, which a level-by-level search would return first; the root
// itself is skipped.
TEST_F(ScenegraphTest, SearchesArePreOrderAndNeverReturnTheStartObject) {
    auto root = engine::SceneObject::Create("Item");
    auto first = Child(root, "First");
    auto deep = Child(first, "Item");
    auto later = Child(root, "Item");
    Child(deep, "Leaf")->SetActive(false);

    EXPECT_EQ(SceneObjectVisitor::FindChild(root, "Item"), deep);
    std::vector<engine::Ref<engine::SceneObject>> found;
    SceneObjectVisitor::FindChildren(root, "Item", found);
    EXPECT_EQ(Ids(found), (std::vector<int>{deep->InstanceId(), later->InstanceId()}));
    // Leaf is inactive, so searches must not pass over inactive objects.
    EXPECT_TRUE(SceneObjectVisitor::FindChild(root, "Leaf"));
    EXPECT_FALSE(SceneObjectVisitor::FindChild({}, "Item"));

    later->AddComponent<engine::BoxCollider>();
    EXPECT_EQ(SceneObjectVisitor::FindComponentInChildren<engine::BoxCollider>(root)->GetSceneObject(),
              later);
    EXPECT_FALSE(SceneObjectVisitor::FindComponentInChildren<engine::Camera>(root));

    std::vector<std::string> visited;
    SceneObjectVisitor::VisitChildren(root, [&](const auto& o) { visited.push_back(o->Name()); });
    EXPECT_THAT(visited, ElementsAre("First", "Item", "Leaf", "Item"));
    auto behaviour = root->AddComponent<engine::Camera>();
    EXPECT_EQ(ComponentVisitor::FindChild(behaviour, "Leaf")->Name(), "Leaf");

    SceneObjectVisitor::RemoveAllChildren(root);
    // Removal is deferred: both children are still counted until the frame ends, so code running
    // in the same frame must not expect an empty parent.
    EXPECT_EQ(root->GetTransform()->ChildCount(), 2);  // at the end of the frame
    Frames(1);
    EXPECT_EQ(root->GetTransform()->ChildCount(), 0);
    engine::DestroyImmediate(root);
    // Visiting from a destroyed object throws, whereas FindChild with an empty start object
    // returns nothing.
    EXPECT_THROW(SceneObjectVisitor::VisitChildren(root, [](const auto&) {}), engine::NullReference);
}

// Body has two renderers but contributes one, so the list holds Body's and then Arm's. The
// transforms come as Model, Body, Leg, Arm, which puts Leg at index 2.
TEST_F(ScenegraphTest, TheCollectorTakesTheFirstOfEachKindPerObjectInPreOrder) {
    auto model = engine::SceneObject::Create("Model");
    auto body = Child(model, "Body");
    body->AddComponent<engine::Renderer>();
    body->AddComponent<engine::Renderer>();
    auto leg = Child(body, "Leg");
    leg->AddComponent<engine::BoxCollider>();
    auto arm = Child(model, "Arm");
    arm->AddComponent<engine::Renderer>();

    ComponentCollector parts(model);
    ASSERT_EQ(parts.Transforms.size(), 4u);
    EXPECT_EQ(parts.Transforms[2], leg->GetTransform());
    ASSERT_EQ(parts.Renderers.size(), 2u);
    EXPECT_EQ(parts.Renderers[1]->GetSceneObject(), arm);
    EXPECT_EQ(parts.FirstRenderer, parts.Renderers[0]);
    EXPECT_EQ(parts.BoxColliders.size(), 1u);

    // Leg has a collider but no renderer, so the list is empty and FirstRenderer must be an empty
    // reference.
    ComponentCollector bare(leg);
    EXPECT_TRUE(bare.Renderers.empty());
    EXPECT_FALSE(bare.FirstRenderer);
}

TEST_F(ScenegraphTest, ChangeParentKeepsTheWorldPoseOrResetsToTheParentsOrigin) {
    auto parent = engine::SceneObject::Create("Parent");
    parent->GetTransform()->SetPosition({5, 0, 0});
    parent->GetTransform()->SetLocalScale({2, 2, 2});
    auto object = engine::SceneObject::Create("Object");
    object->GetTransform()->SetPosition({1, 1, 1});

    // Keeping the world position under a parent at x = 5 with scale 2 makes the local position
    // (-2, 0.5, 0.5).
    SceneObjectHierarchyExtensions::ChangeParent(object, parent, false);
    EXPECT_EQ(object->GetTransform()->Position(), glm::vec3(1, 1, 1));
    // The reset clears the local pose, so the object lands on the parent's origin with local scale
    // 1.
    SceneObjectHierarchyExtensions::ChangeParent(object, parent, true);
    EXPECT_EQ(object->GetTransform()->Position(), glm::vec3(5, 0, 0));
    EXPECT_EQ(object->GetTransform()->LocalScale(), glm::vec3(1, 1, 1));
    // The vector overload sets a local position, so the parent's offset and scale still apply on
    // top of it.
    SceneObjectHierarchyExtensions::ChangeParent(object, parent, glm::vec3(0, 3, 0));
    EXPECT_EQ(object->GetTransform()->LocalPosition(), glm::vec3(0, 3, 0));
    EXPECT_THROW(SceneObjectHierarchyExtensions::ChangeParent(object, {}, false), engine::NullReference);

    TransformExtension::ChangeParent({}, parent->GetTransform(), true);  // nothing for a missing one
    TransformExtension::Reset(object->GetTransform());
    EXPECT_EQ(object->GetTransform()->LocalPosition(), glm::vec3(0, 0, 0));
}

// Helpers given an empty reference return an empty result instead of throwing.
// GetOrCreateComponent adds a component once and afterwards returns that same one.
TEST_F(ScenegraphTest, CloneAndComponentHelpersAreNullSafe) {
    auto object = engine::SceneObject::Create("Vase");
    auto copy = SceneObjectCloneExtensions::Instantiate(object, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy->Name(), "Vase(Clone)");
    EXPECT_EQ(copy->GetTransform()->LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_FALSE(SceneObjectCloneExtensions::Instantiate({}));

    auto collider = SceneObjectComponentExtensions::GetOrCreateComponent<engine::BoxCollider>(object);
    EXPECT_EQ(SceneObjectComponentExtensions::GetOrCreateComponent<engine::BoxCollider>(object), collider);
    EXPECT_EQ(Component_Extension::SafeGetComponent<engine::BoxCollider>(collider), collider);
    EXPECT_FALSE(SceneObjectComponentExtensions::SafeGetComponent<engine::Renderer>({}));
    EXPECT_TRUE(ComponentExtensions::AddComponent<engine::Renderer>(collider));
    EXPECT_TRUE(ComponentExtensions::GetComponent<engine::Renderer>(collider));
    EXPECT_FALSE(Component_Extension::GetOrCreateComponent<engine::Renderer>({}));
}

TEST_F(ScenegraphTest, DistanceWatcherHidesBelowSquaredDistanceTwoOrWithoutReference) {
    struct Case {
        float z;
        bool stillActive;
    };
    // The bubble sits at the origin, so z alone sets the distance. The first case squares to about
    // 2.0003 and stays active; the second squares to about 1.99 and is hidden.
    for (const Case c : {Case{std::sqrt(2.0f) + 1e-4f, true}, Case{std::sqrt(1.99f), false}}) {
        auto target = engine::SceneObject::Create("Target");
        target->GetTransform()->SetPosition({0, 0, c.z});
        auto bubble = engine::SceneObject::Create("Bubble");
        bubble->AddComponent<DistanceWatcher>()->reference = target->GetTransform();
        Frames(1);
        EXPECT_EQ(bubble->ActiveSelf(), c.stillActive) << c.z;
        if (c.stillActive) {
            // Only the far case still has an active bubble, so it is the one that can show that
            // losing the reference hides it too.
            engine::DestroyImmediate(target);
            Frames(1);
            EXPECT_FALSE(bubble->ActiveSelf());
        }
    }
}

// The comparison is strict. The position (1, 1, 0) gives 1 + 1 = 2 without rounding, whereas a
// rounded square root of 2 need not square back to exactly 2.
TEST_F(ScenegraphTest, DistanceWatcherAtExactlyTwoKeepsItsObject) {
    auto target = engine::SceneObject::Create("Target");
    target->GetTransform()->SetPosition({1, 1, 0});  // squared distance exactly 2
    auto bubble = engine::SceneObject::Create("Bubble");
    bubble->AddComponent<DistanceWatcher>()->reference = target->GetTransform();
    Frames(1);
    EXPECT_TRUE(bubble->ActiveSelf());
}

TEST_F(ScenegraphTest, PositionFollowerTracksItsReferenceWhileItLives) {
    auto target = engine::SceneObject::Create("Target");
    auto follower = engine::SceneObject::Create("Follower");
    follower->AddComponent<PositionFollower>()->reference = target->GetTransform();
    target->GetTransform()->SetPosition({3, 4, 5});
    Frames(1);
    EXPECT_EQ(follower->GetTransform()->Position(), glm::vec3(3, 4, 5));
    engine::DestroyImmediate(target);
    Frames(1);
    // Once the reference is gone, the follower stays at the last position instead of jumping to
    // the origin or failing.
    EXPECT_EQ(follower->GetTransform()->Position(), glm::vec3(3, 4, 5));
}

TEST_F(ScenegraphTest, LongPressFiresEveryHeldFrameAndStopsWhenThePointerLeaves) {
    auto canvas = engine::SceneObject::Create("UIRoot");
    engine::RectTransform::Of(canvas);
    canvas->AddComponent<engine::Canvas>();
    auto button = engine::SceneObject::Create("Forward");
    button->GetTransform()->SetParent(canvas->GetTransform(), false);
    engine::RectTransform::Of(button)->SetSizeDelta({100, 100});
    button->AddComponent<engine::Image>();
    auto press = button->AddComponent<ButtonLongPress>();
    // The handler shares ownership of the counter, because the button lives in the fixture's
    // engine and can outlast the locals of this test.
    auto presses = std::make_shared<int>(0);
    press->onPress.Add([presses] { ++*presses; });
    const glm::vec2 centre(engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f);

    engine::EventSystem::PointerDown(centre);
    // One call per held frame, so three frames give three.
    Frames(3);
    EXPECT_EQ(*presses, 3);
    engine::EventSystem::PointerMove(centre + glm::vec2(500, 0));  // still held, but off the control
    Frames(2);
    EXPECT_EQ(*presses, 3);
    EXPECT_FALSE(press->IsPressing());

    // Leaving the control ended the press, so a new press starts from a release and a fresh
    // pointer down. It adds one call for its single frame, and the frame after the final release
    // adds none.
    engine::EventSystem::PointerUp(centre);
    engine::EventSystem::PointerDown(centre);
    Frames(1);
    engine::EventSystem::PointerUp(centre);
    Frames(1);
    EXPECT_EQ(*presses, 4);
}

}  // namespace

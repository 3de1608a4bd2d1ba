/*
 * Checks transform maths, hierarchy rules, path lookup, cloning of object trees and creation of
 * components by name. Most tests build small trees with MakeAt, which sets a local pose while the
 * object has no parent, and then reparent or clone them. Three small component types stand for the
 * ways a component can behave when cloned: copied with its references remapped, skipped, or built
 * afresh. Expected poses are worked out by hand from a yaw, an offset and a uniform scale.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <string>

#include "support/EngineFixture.h"

namespace {

constexpr float kTolerance = 1e-4f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// Holds a reference into its own tree and one outside it.
class Linker : public engine::Component {
public:
    engine::Ref<engine::Transform> inside;
    engine::Ref<engine::SceneObject> outside;
    int value = 0;

    // The copy constructor carries over both references unchanged, so straight after this call
    // they still point at the original tree; RemapRefs then corrects them.
    std::shared_ptr<engine::Component> Clone() const override { return std::make_shared<Linker>(*this); }
    // Both references go through the remap. One that points into the cloned tree comes back as its
    // counterpart in the copy, and one that points outside comes back as it was.
    void RemapRefs(const engine::RefRemap& remap) override {
        inside = remap(inside);
        outside = remap(outside);
    }
};

// Has neither a Clone override nor a registration, so cloning has no way to produce one.
class Plain : public engine::Component {
public:
    int value = 0;
};

class Registered : public engine::Component {
public:
    // The default differs from the value the clone test sets, which shows whether a clone was
    // copied or newly constructed.
    int value = 7;
};
// Registration makes the type creatable by name and lets cloning construct one even though it has
// no Clone override.
ENGINE_REGISTER_COMPONENT(Registered, "Tests.Registered")

class TransformTest : public EngineFixture {
protected:
    // The pose is local, but it is also the world pose until the transform is given a parent.
    static engine::Ref<engine::Transform> MakeAt(const std::string& name, glm::vec3 position,
                                                 float yawDegrees, float scale) {
        auto transform = engine::SceneObject::Create(name)->GetTransform();
        transform->SetLocalPosition(position);
        transform->SetLocalRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
        transform->SetLocalScale(glm::vec3(scale));
        return transform;
    }
};

TEST_F(TransformTest, RotationFollowsTheLeftHandedConvention) {
    auto transform = MakeAt("T", {0, 0, 0}, 90, 1);
    // A positive quarter turn about y carries +z to +x and +x to -z.
    ExpectNear(transform->Forward(), {1, 0, 0});
    ExpectNear(transform->Right(), {0, 0, -1});
    ExpectNear(transform->Up(), {0, 1, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalPose) {
    auto parent = MakeAt("Parent", {10, 0, 0}, 90, 2);
    for (bool worldPositionStays : {true, false}) {
        SCOPED_TRACE(worldPositionStays);
        auto child = MakeAt("Child", {1, 2, 3}, 0, 1);
        child->SetParent(parent, worldPositionStays);
        if (worldPositionStays) {
            ExpectNear(child->Position(), {1, 2, 3});
            ExpectNear(child->Forward(), {0, 0, 1});
            ExpectNear(child->LossyScale(), {1, 1, 1});
            // The world offset from the parent is (-9, 2, 3). Undoing the 90 degree yaw gives (-3,
            // 2, -9), and dividing by the scale of 2 gives (-1.5, 1, -4.5).
            ExpectNear(child->LocalPosition(), {-1.5f, 1, -4.5f});
        } else {
            ExpectNear(child->LocalPosition(), {1, 2, 3});
            // Scaling (1, 2, 3) by 2 gives (2, 4, 6), the yaw turns that into (6, 4, -2), and the
            // parent's x of 10 is added.
            ExpectNear(child->Position(), {16, 4, -2});
            ExpectNear(child->LossyScale(), {2, 2, 2});
        }
        ExpectNear(child->InverseTransformPoint(child->TransformPoint({0.5f, -1, 2})), {0.5f, -1, 2});
        // A vector is rotated and scaled but not moved, so the parent's position must not show up
        // here.
        ExpectNear(child->TransformVector({1, 0, 0}), child->Right() * child->LossyScale().x);
        EXPECT_EQ(child->Parent(), parent);
        // Removed at once so that the next pass starts with a parent that has no children.
        engine::DestroyImmediate(child->GetSceneObject());
    }
}

TEST_F(TransformTest, HierarchyOrderAndRefusedCycles) {
    auto root = MakeAt("Root", {}, 0, 1);
    auto a = MakeAt("A", {}, 0, 1);
    auto b = MakeAt("B", {}, 0, 1);
    a->SetParent(root);
    b->SetParent(root);
    // Moving b to the front pushes a from index 0 to 1, and index 2 is then past the end.
    b->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    EXPECT_FALSE(root->GetChild(2));

    // Accepting this would make root its own ancestor. The call is refused with a logged error and
    // the tree stays as it was.
    root->SetParent(a);
    EXPECT_FALSE(root->Parent());
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "cannot become a child"));
    EXPECT_EQ(b->Root(), root);
}

TEST_F(TransformTest, FindFollowsPathsThroughInactiveChildren) {
    auto root = MakeAt("Root", {}, 0, 1);
    auto panel = MakeAt("Panel", {}, 0, 1);
    auto button = MakeAt("Button", {}, 0, 1);
    panel->SetParent(root);
    button->SetParent(panel);
    // Button is still switched on itself, but it counts as inactive because its parent is off.
    panel->GetSceneObject()->SetActive(false);

    EXPECT_EQ(root->Find("Panel/Button"), button);
    // An empty path names the starting transform itself.
    EXPECT_EQ(root->Find(""), root);
    EXPECT_FALSE(root->Find("Panel/Missing"));
    EXPECT_FALSE(root->Find("Button")) << "only direct children match a path segment";
    EXPECT_FALSE(engine::SceneObject::Find("Button")) << "the global find sees active objects only";
    EXPECT_EQ(engine::SceneObject::Find("Root"), root->GetSceneObject());
    // The search includes the starting object, so Root alone gives 1. Passing true adds the
    // inactive Panel and Button for 3.
    EXPECT_EQ(root->GetSceneObject()->GetComponentsInChildren<engine::Transform>().size(), 1u);
    EXPECT_EQ(root->GetSceneObject()->GetComponentsInChildren<engine::Transform>(true).size(), 3u);
}

TEST_F(TransformTest, InstantiateCopiesTheTreeAndRemapsReferencesIntoIt) {
    auto original = MakeAt("Window", {1, 2, 3}, 90, 1);
    auto label = MakeAt("Label", {0, 1, 0}, 0, 1);
    label->SetParent(original, false);
    label->GetSceneObject()->SetActive(false);
    label->GetSceneObject()->SetLayer(5);
    auto outsider = engine::SceneObject::Create("Outsider");
    auto linker = original->GetSceneObject()->AddComponent<Linker>();
    linker->inside = label;
    linker->outside = outsider;
    linker->value = 42;
    original->GetSceneObject()->AddComponent<Plain>()->value = 5;
    // The value 9 is expected to be lost in the clone, which shows the default of 7 instead.
    original->GetSceneObject()->AddComponent<Registered>()->value = 9;

    auto copy = engine::Instantiate(original->GetSceneObject());

    EXPECT_EQ(copy->Name(), "Window(Clone)");
    EXPECT_NE(copy, original->GetSceneObject());
    auto copiedLabel = copy->GetTransform()->Find("Label");
    ASSERT_TRUE(copiedLabel);
    EXPECT_NE(copiedLabel, label);
    EXPECT_FALSE(copiedLabel->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(copiedLabel->GetSceneObject()->Layer(), 5);
    // The copied root keeps the original's world pose, so the two labels coincide.
    ExpectNear(copiedLabel->Position(), label->Position());
    auto copiedLinker = copy->GetComponent<Linker>();
    EXPECT_EQ(copiedLinker->value, 42);
    EXPECT_EQ(copiedLinker->inside, copiedLabel);
    EXPECT_EQ(copiedLinker->outside, outsider);
    EXPECT_FALSE(copy->GetComponent<Plain>()) << "unregistered and not copyable: skipped";
    EXPECT_EQ(copy->GetComponent<Registered>()->value, 7) << "registered: default-constructed";
}

TEST_F(TransformTest, InstantiateUnderAParentKeepsWorldOrLocalPose) {
    auto original = MakeAt("Cell", {1, 0, 0}, 0, 1);
    auto parent = MakeAt("List", {0, 5, 0}, 0, 2);

    auto world = engine::Instantiate(original->GetSceneObject(), parent, true);
    // With the local pose kept, (1, 0, 0) is doubled by the parent's scale and raised by 5, giving
    // (2, 5, 0). The other copy keeps its world position instead.
    auto local = engine::Instantiate(original->GetSceneObject(), parent, false);

    ExpectNear(world->GetTransform()->Position(), {1, 0, 0});
    ExpectNear(local->GetTransform()->LocalPosition(), {1, 0, 0});
    ExpectNear(local->GetTransform()->Position(), {2, 5, 0});
    EXPECT_EQ(parent->ChildCount(), 2);
    // Cloning an empty reference gives an empty reference back.
    EXPECT_FALSE(engine::Instantiate(engine::Ref<engine::SceneObject>()));
}

TEST_F(TransformTest, ComponentsByNameAndTypeNames) {
    auto object = engine::SceneObject::Create("Host");
    // A registered type is found both by its bare class name and by its full registered name. Each
    // call adds another component, hence the two counted at the end.
    EXPECT_TRUE(object->AddComponentByName("Registered").As<Registered>());
    EXPECT_TRUE(object->AddComponentByName("Tests.Registered").As<Registered>());
    EXPECT_TRUE(object->AddComponentByName("BoxCollider").As<engine::BoxCollider>());
    EXPECT_FALSE(object->AddComponentByName("Unknown"));
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "'Unknown'"));
    EXPECT_EQ(engine::TypeName<Registered>(), "Tests.Registered");
    EXPECT_EQ(object->GetComponents<Registered>().size(), 2u);
}

}  // namespace

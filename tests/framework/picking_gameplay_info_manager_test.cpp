/*
 * Checks that a ray into the scene finds the gameplay info registered for the object it hits or
 * for an ancestor within the given depth. The fixture registers the root of a four-object chain
 * whose lowest object carries the collider, so a query has to climb from the hit to find the info.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "framework/GameplayInfoManager.h"
#include "platform/engine/Engine.h"
#include "support/EngineFixture.h"

namespace {

using Info = GameplayInfoManager::GameplayInfo;

constexpr int kModelLayer = 9;
constexpr int kModelMask = 1 << kModelLayer;
// The collider sits at the origin with its near face at z = -0.5, 9.5 away from the ray's start,
// so a range of 100 reaches it and a range of 5 does not.
const engine::Ray kRayAlongZ{{0, 0, -10}, {0, 0, 1}};

// A registered model root with a box collider three levels below it, in front of the ray's origin.
class PickingTest : public EngineFixture {
protected:
    PickingTest() {
        root = engine::SceneObject::Create("ModelRoot");
        engine::Ref<engine::SceneObject> parent = root;
        for (const char* name : {"Bone", "Mesh", "Collider"}) {
            engine::Ref<engine::SceneObject> child = engine::SceneObject::Create(name);
            child->GetTransform()->SetParent(parent->GetTransform());
            parent = child;
        }
        hitObject = parent;
        // Only the object with the collider gets the layer; the mask is matched against the object
        // hit and not against the one that holds the info.
        hitObject->SetLayer(kModelLayer);
        hitObject->AddComponent<engine::BoxCollider>();
        infos.Register(root->InstanceId(), Info{42, 0});
    }

    GameplayInfoManager infos;
    engine::Ref<engine::SceneObject> root;
    engine::Ref<engine::SceneObject> hitObject;
};

TEST_F(PickingTest, DepthCountsTheObjectHitAndItsAncestors) {
    // Collider, Mesh, Bone and ModelRoot make four objects, so depth 4 just reaches the root and 3
    // stops at Bone. A depth beyond the top of the chain, such as 6, does no harm.
    EXPECT_EQ(infos.QueryByRaycast(kRayAlongZ, kModelMask, 100, 4), (Info{42, 0}));
    EXPECT_EQ(infos.QueryByRaycast(kRayAlongZ, kModelMask, 100, 6), (Info{42, 0}));
    EXPECT_EQ(infos.QueryByRaycast(kRayAlongZ, kModelMask, 100, 3), std::nullopt);
    EXPECT_EQ(infos.QueryByRaycast(kRayAlongZ, kModelMask, 100, 0), std::nullopt);

    // With an info on the hit object itself, depth 1 is enough. Once that is removed, the same
    // query finds nothing, since the root is out of its reach.
    infos.Register(hitObject->InstanceId(), Info{7, 1});
    EXPECT_EQ(infos.QueryByRaycast(kRayAlongZ, kModelMask, 100, 1), (Info{7, 1}));
    infos.UnRegister(hitObject->InstanceId());
    EXPECT_EQ(infos.QueryByRaycast(kRayAlongZ, kModelMask, 100, 1), std::nullopt);
}

TEST_F(PickingTest, NothingHitGivesNone) {
    const engine::Ray missing{{5, 5, -10}, {0, 0, 1}};
    EXPECT_EQ(infos.QueryByRaycast(missing, kModelMask, 100, 6), std::nullopt);
    EXPECT_EQ(infos.QueryByRaycast(kRayAlongZ, 1 << 3, 100, 6), std::nullopt) << "other layer";
    EXPECT_EQ(infos.QueryByRaycast(kRayAlongZ, kModelMask, 5, 6), std::nullopt) << "too far";
}

TEST_F(PickingTest, RegisteringAnIdTwiceThrowsAndKeepsTheFirst) {
    // A second registration is refused and does not overwrite, so an id must be unregistered
    // before it can carry another info.
    EXPECT_THROW(infos.Register(root->InstanceId(), Info{1, 0}), std::invalid_argument);
    EXPECT_EQ(infos.QueryByRaycast(kRayAlongZ, kModelMask, 100, 4), (Info{42, 0}));
}

}  // namespace

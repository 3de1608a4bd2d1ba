#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "framework/model/Unit.h"
#include "game/room/RoomModelUtils.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kTolerance = 1e-4f;

// A unit whose model is one object under its holder with an item box (or a box on another layer).
std::unique_ptr<Unit> BoxUnit(glm::vec3 center, glm::vec3 size, bool onItemLayer = true) {
    auto unit = std::make_unique<Unit>();
    auto model = engine::SceneObject::Create("model");
    model->SetLayer(onItemLayer ? engine::LayerMask::NameToLayer("Item") : 0);
    auto box = model->AddComponent<engine::BoxCollider>();
    box->SetCenter(center);
    box->SetSize(size);
    unit->Node()->AttachChild(model->GetTransform());
    unit->BoxColliders.push_back(box);
    return unit;
}

engine::Ref<engine::Transform> NodeBone(glm::vec3 position, bool withBox, glm::vec3 boxCenter = {}) {
    auto bone = engine::SceneObject::Create("bone");
    bone->GetTransform()->SetPosition(position);
    if (withBox) {
        auto box = bone->AddComponent<engine::BoxCollider>();
        box->SetCenter(boxCenter);
    }
    return bone->GetTransform();
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

class RoomModelUtilsTest : public EngineFixture {};

TEST_F(RoomModelUtilsTest, TheSideTestHasADeadZone) {
    EXPECT_EQ(RoomModelUtils::_GetDirection(0.0011f), 1);
    EXPECT_EQ(RoomModelUtils::_GetDirection(0.001f), 0);
    EXPECT_EQ(RoomModelUtils::_GetDirection(-0.001f), 0);
    EXPECT_EQ(RoomModelUtils::_GetDirection(-0.0011f), -1);
}

TEST_F(RoomModelUtilsTest, AnItemMovesHalfItsBoxTowardTheSideOfTheNodeBox) {
    const struct {
        const char* name;
        glm::vec3 nodeBoxCenter;
        glm::vec3 localOffset;
    } cases[] = {
        {"centred within the dead zone", {0.0009f, -0.0009f, 0.001f}, {0, 0, 0}},
        {"above: lifted by half the box height", {0, 0.3f, 0}, {0, 0.2f, 0}},
        {"every axis on its own side", {-0.5f, -0.2f, 0.4f}, {-0.3f, -0.2f, 0.1f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = BoxUnit({0, 0.2f, 0}, {0.6f, 0.4f, 0.2f});
        const auto node = NodeBone({1, 2, 3}, true, c.nodeBoxCenter);
        item->Node()->SetPosition({9, 9, 9});
        RoomModelUtils::AttachUnit(*item, node, nullptr);
        EXPECT_EQ(item->Node()->GetParent(), node);
        ExpectNear(item->Node()->GetPosition(SceneObjectWrapper::Self), c.localOffset);
    }
}

TEST_F(RoomModelUtilsTest, AMissingBoxLeavesTheItemAtTheNodeOriginWithAnErrorLine) {
    auto boxOnOtherLayer = BoxUnit({0, 0, 0}, {1, 1, 1}, false);
    RoomModelUtils::AttachUnit(*boxOnOtherLayer, NodeBone({0, 0, 0}, true, {0, 1, 0}), nullptr);
    ExpectNear(boxOnOtherLayer->Node()->GetPosition(SceneObjectWrapper::Self), {0, 0, 0});
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "has no collider of layer [Item]"));

    auto item = BoxUnit({0, 0, 0}, {1, 1, 1});
    RoomModelUtils::AttachUnit(*item, NodeBone({0, 0, 0}, false), nullptr);
    ExpectNear(item->Node()->GetPosition(SceneObjectWrapper::Self), {0, 0, 0});
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "'s attach node has no box collider"));
    EXPECT_FALSE(RoomModelUtils::GetRoomNodeBox({}));
}

// The master's box is the unit cube at its holder's origin; the slave's box is 0.2 wide, its centre
// placed in master local space.
class PushTest : public RoomModelUtilsTest {
protected:
    std::unique_ptr<Unit> master = BoxUnit({0, 0, 0}, {1, 1, 1});
    std::unique_ptr<Unit> slave = BoxUnit({0, 0, 0}, {0.2f, 0.2f, 0.2f});

    // Places the slave at `local` of the master and pushes it; the world move.
    glm::vec3 Push(glm::vec3 local) {
        const glm::vec3 start = master->Node()->TransformPoint(local);
        slave->Node()->SetPosition(start);
        RoomModelUtils::AdjustUnitPosition(*slave, *master);
        return slave->Node()->GetPosition() - start;
    }
};

TEST_F(PushTest, ASlaveBehindTheFaceMovesOutAlongTheDominantAxisOnly) {
    // Nearest corner at 0.3, 0.2 behind the face at 0.5: the move is 0.25.
    ExpectNear(Push({0.4f, 0.1f, -0.05f}), {0.25f, 0, 0});
    ExpectNear(Push({-0.4f, 0, 0}), {-0.25f, 0, 0});
    // Ties: z wins over x.
    ExpectNear(Push({0.3f, 0, 0.3f}), {0, 0, 0.35f});
}

TEST_F(PushTest, TheMoveIsInMasterUnitsTurnedIntoTheWorld) {
    master->Node()->SetPosition({5, 0, 0});
    master->Node()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    master->Node()->SetScale(2.0f);
    // The master's local +x is the world's -z; each master unit is two world units.
    ExpectNear(Push({0.35f, 0, 0}), {0, 0, -0.5f});
}

TEST_F(PushTest, NothingMovesWhenClearOrVerticalOrWithoutABox) {
    ExpectNear(Push({0.65f, 0, 0}), {0, 0, 0});
    // Straight above, and a tie of x and y that y wins: the vertical move is dropped.
    ExpectNear(Push({0, 0.4f, 0}), {0, 0, 0});
    ExpectNear(Push({0.3f, 0.3f, 0}), {0, 0, 0});
    slave = BoxUnit({0, 0, 0}, {0.2f, 0.2f, 0.2f}, false);
    ExpectNear(Push({0.4f, 0, 0}), {0, 0, 0});
}

TEST_F(PushTest, AttachingWithAMasterPushesAfterFitting) {
    const auto node = NodeBone({0.45f, 0, 0}, true, {0, 0, 0});
    RoomModelUtils::AttachUnit(*slave, node, master.get());
    // Fitted at the node origin (corner 0.35), then pushed to 0.55.
    ExpectNear(slave->Node()->GetPosition(), {0.65f, 0, 0});
}

}  // namespace

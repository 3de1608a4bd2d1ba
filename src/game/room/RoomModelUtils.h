#pragma once

#include <array>
#include <glm/vec3.hpp>

#include "framework/model/Unit.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

// The geometry that puts an item model on its node: the model hangs under the node's bone, shifted half
// its item box toward the side where the node's box lies, and a model whose node has a master node is
// then pushed clear of the master's item box. A model's item box is its first box collider on the layer
// "Item". Main thread only: the corner array is shared by every call.
class RoomModelUtils {
public:
    static constexpr float ItemBoxColliderFloatZero = 0.001f;
    static constexpr float adjustSpace = 0.05f;

    // Null when the node is null or carries no box.
    static engine::Ref<engine::BoxCollider> GetRoomNodeBox(const engine::Ref<engine::Transform>& node);
    // affectUnit is the master item's model, or null.
    static void AttachUnit(Unit& item, const engine::Ref<engine::Transform>& node, Unit* affectUnit);
    // Moves the slave so that its box's nearest corner keeps adjustSpace in front of the master box's
    // facing side, along the dominant axis only and never vertically.
    static void AdjustUnitPosition(Unit& slaveUnit, Unit& masterUnit);
    // 1 above the dead zone, -1 below it, else 0.
    static int _GetDirection(float x);

private:
    static engine::Ref<engine::BoxCollider> _GetItemBox(const Unit& unit);
    // The dominant axis of d alone (ties: y over x and z, z over x), normalised.
    static glm::vec3 _DominantAxis(glm::vec3 d);

    static inline std::array<glm::vec3, 8> _boxVertexes{};
};

/*
 * Places an item model on a node in two stages. AttachUnit parents the model and offsets it by
 * half its own box, using only the sign of the node box's centre on each axis. If a master model
 * is given, AdjustUnitPosition then measures the gap between the two item boxes in the master's
 * local space and pushes the slave away when that gap is too small.
 */
#include "game/room/RoomModelUtils.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "framework/DebugUtil.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

engine::Ref<engine::BoxCollider> RoomModelUtils::GetRoomNodeBox(const engine::Ref<engine::Transform>& node) {
    if (!node) return {};
    return node->GetSceneObject()->GetComponent<engine::BoxCollider>();
}

int RoomModelUtils::_GetDirection(float x) {
    if (x > ItemBoxColliderFloatZero) return 1;
    if (x < -ItemBoxColliderFloatZero) return -1;
    return 0;
}

engine::Ref<engine::BoxCollider> RoomModelUtils::_GetItemBox(const Unit& unit) {
    const int itemLayer = engine::LayerMask::NameToLayer("Item");
    for (const engine::Ref<engine::BoxCollider>& box : unit.BoxColliders) {
        if (box && box->GetSceneObject()->Layer() == itemLayer) return box;
    }
    return {};
}

void RoomModelUtils::AttachUnit(Unit& item, const engine::Ref<engine::Transform>& node, Unit* affectUnit) {
    ::Node* holder = item.Node();
    if (holder == nullptr) return;
    holder->SetParent(node, false);
    const engine::Ref<engine::BoxCollider> nodeBox = GetRoomNodeBox(node);
    const engine::Ref<engine::BoxCollider> itemBox = _GetItemBox(item);
    glm::vec3 offset{0, 0, 0};
    if (!itemBox) {
        engine::Log::Error("RoomModelUtils.AttachUnit, item(" + item.Path() + ") has no collider of layer [Item]");
    } else if (!nodeBox) {
        engine::Log::Error("RoomModelUtils.AttachUnit, item(" + item.Path() + ")'s attach node has no box collider");
    } else {
        const glm::vec3 nodeCenter = nodeBox->Center();
        const glm::vec3 itemSize = itemBox->Size();
        for (int axis = 0; axis < 3; ++axis) {
            // A node centre of 0.4 on an axis with an item size of 2 gives an offset of 1, and a
            // centre of -0.4 gives -1. A centre of 0.0005 lies in the dead zone and gives 0.
            offset[axis] = static_cast<float>(_GetDirection(nodeCenter[axis])) * itemSize[axis] * 0.5f;
        }
    }
    // Runs even after a missing box was logged; the offset is then zero and the model sits at the
    // node's origin.
    holder->SetPosition(offset, SceneObjectWrapper::Self);
    if (affectUnit != nullptr) AdjustUnitPosition(item, *affectUnit);
}

glm::vec3 RoomModelUtils::_DominantAxis(glm::vec3 d) {
    // Each comparison drops the smaller of two components, so three of them leave at most one. For
    // (3, 2, 1) y goes first, then z, and the result is (1, 0, 0).
    if (std::abs(d.x) > std::abs(d.y)) {
        d.y = 0;
    } else {
        d.x = 0;
    }
    if (std::abs(d.x) > std::abs(d.z)) {
        d.z = 0;
    } else {
        d.x = 0;
    }
    if (std::abs(d.z) > std::abs(d.y)) {
        d.y = 0;
    } else {
        d.z = 0;
    }
    const float length = glm::length(d);
    // Coinciding centres leave a zero vector, which is returned as it is to avoid dividing by
    // zero.
    return length > 0 ? d / length : d;
}

void RoomModelUtils::AdjustUnitPosition(Unit& slaveUnit, Unit& masterUnit) {
    const engine::Ref<engine::BoxCollider> slaveBox = _GetItemBox(slaveUnit);
    const engine::Ref<engine::BoxCollider> masterBox = _GetItemBox(masterUnit);
    ::Node* slave = slaveUnit.Node();
    ::Node* master = masterUnit.Node();
    if (!slaveBox || !masterBox || slave == nullptr || master == nullptr) return;

    const glm::vec3 slaveCenter = slave->TransformPoint(slaveBox->Center());
    const glm::vec3 masterCenter = master->TransformPoint(masterBox->Center());
    const glm::vec3 h = slave->TransformVector(slaveBox->Size()) * 0.5f;
    std::array<glm::vec3, 8>& corners = _boxVertexes;
    int corner = 0;
    for (const float sx : {1.0f, -1.0f}) {
        for (const float sy : {1.0f, -1.0f}) {
            for (const float sz : {1.0f, -1.0f}) {
                // The corners go into the master's local space, where its box is aligned with the
                // axes and one face can be tested with a dot product.
                corners[corner++] =
                    master->InverseTransformPoint(slaveCenter + glm::vec3(sx * h.x, sy * h.y, sz * h.z));
            }
        }
    }

    const glm::vec3 d = _DominantAxis(master->InverseTransformVector(slaveCenter - masterCenter));
    // The centre of the master's face toward the slave: with centre 0, x size 2 and d = (-1, 0, 0)
    // it lies at x = -1.
    const glm::vec3 facePoint = masterBox->Center() + masterBox->Size() * 0.5f * d;
    // Starting at the wanted gap means only corners closer than that count; if none is, the slave
    // stays where it is.
    float nearest = adjustSpace;
    bool found = false;
    for (const glm::vec3& point : corners) {
        const float distance = glm::dot(point - facePoint, d);
        if (distance < nearest) {
            nearest = distance;
            found = true;
        }
    }
    if (!found) {
        MirelSDK::DebugUtil::Log("Unit: " + slave->Name() + ",  no need adjust move.");
        return;
    }
    // The distance is negative for a corner behind the face. A nearest value of -0.1 gives a push
    // of 0.05 + 0.1 = 0.15 along d, in the master's units before the transform.
    glm::vec3 move = master->TransformVector(d * (adjustSpace - nearest));
    move.y = 0;
    MirelSDK::DebugUtil::Log("Unit: " + slave->Name() + ",  adjust Move = ", move);
    slave->SetPosition(slave->GetPosition() + move);
}

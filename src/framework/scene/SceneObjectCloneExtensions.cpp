/*
 * Copies a scene object through the engine, the posed overload building on the plain one so that
 * both answer a missing object with null.
 */
#include "framework/scene/SceneObjectCloneExtensions.h"

engine::Ref<engine::SceneObject> SceneObjectCloneExtensions::Instantiate(
    const engine::Ref<engine::SceneObject>& object) {
    if (!object) return {};
    return engine::Instantiate(object);
}

engine::Ref<engine::SceneObject> SceneObjectCloneExtensions::Instantiate(
    const engine::Ref<engine::SceneObject>& object, const glm::vec3& position, const glm::quat& rotation) {
    engine::Ref<engine::SceneObject> copy = Instantiate(object);
    if (!copy) return {};
    // The copy is at the scene root, so this local pose is its world pose too.
    copy->GetTransform()->SetLocalPosition(position);
    copy->GetTransform()->SetLocalRotation(rotation);
    return copy;
}

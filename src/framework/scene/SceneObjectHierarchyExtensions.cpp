/*
 * Moves scene objects under a new parent by handing their transforms to TransformExtension, which
 * does the reparenting.
 */
#include "framework/scene/SceneObjectHierarchyExtensions.h"

#include "framework/scene/TransformExtension.h"

void SceneObjectHierarchyExtensions::ChangeParent(const engine::Ref<engine::SceneObject>& object,
                                                  const engine::Ref<engine::SceneObject>& parent,
                                                  bool resetMat) {
    TransformExtension::ChangeParent(object->GetTransform(), parent->GetTransform(), resetMat);
}

void SceneObjectHierarchyExtensions::ChangeParent(const engine::Ref<engine::SceneObject>& object,
                                                  const engine::Ref<engine::SceneObject>& parent,
                                                  const glm::vec3& localPosition) {
    // Reparenting comes first: it recomputes the local pose to hold the world pose, and would
    // overwrite a local position set earlier.
    ChangeParent(object, parent, false);
    object->GetTransform()->SetLocalPosition(localPosition);
}

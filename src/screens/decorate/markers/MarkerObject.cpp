/*
 * Ties a marker's clone to its node by name and reads its rectangle.
 */
#include "screens/decorate/markers/MarkerObject.h"

#include <string>

engine::Ref<engine::RectTransform> MarkerObject::TakeOver(SceneObjectWrapper& marker, int nodeId) {
    // Appends to the current name, so a second call for node 12 would end in "_12_12".
    marker.SetName(marker.Name() + "_" + std::to_string(nodeId));
    const auto& object = marker.GetSceneObject();
    return object ? object->GetComponent<engine::RectTransform>() : engine::Ref<engine::RectTransform>();
}

float MarkerObject::Height(const engine::Ref<engine::RectTransform>& rect) {
    return rect ? rect->GetRect().height : 0.0f;
}

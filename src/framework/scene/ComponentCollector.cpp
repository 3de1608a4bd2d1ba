/*
 * Fills the lists with one walk of the object's tree per component type.
 */
#include "framework/scene/ComponentCollector.h"

ComponentCollector::ComponentCollector(const engine::Ref<engine::SceneObject>& object)
    : Transforms(CollectAll<engine::Transform>(object)),
      Renderers(CollectAll<engine::Renderer>(object)),
      BoxColliders(CollectAll<engine::BoxCollider>(object)) {
    // Without renderers, FirstRenderer stays null.
    if (!Renderers.empty()) FirstRenderer = Renderers.front();
}

/*
 * Resolves a component to its scene object and hands the search on to SceneObjectVisitor.
 */
#include "framework/scene/ComponentVisitor.h"

#include "framework/scene/SceneObjectVisitor.h"

namespace {

// A missing component becomes a null object that is passed on as it is, so SceneObjectVisitor
// decides what a search on nothing gives.
engine::Ref<engine::SceneObject> ObjectOf(const engine::Ref<engine::Component>& behaviour) {
    return behaviour ? behaviour->GetSceneObject() : engine::Ref<engine::SceneObject>();
}

}  // namespace

engine::Ref<engine::SceneObject> ComponentVisitor::FindChild(const engine::Ref<engine::Component>& behaviour,
                                                             const std::string& name) {
    return SceneObjectVisitor::FindChild(ObjectOf(behaviour), name);
}

void ComponentVisitor::FindChildren(const engine::Ref<engine::Component>& behaviour, const std::string& name,
                                    std::vector<engine::Ref<engine::SceneObject>>& list) {
    SceneObjectVisitor::FindChildren(ObjectOf(behaviour), name, list);
}

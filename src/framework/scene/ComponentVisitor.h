#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

// The SceneObjectVisitor searches of the same name, on a behaviour's object.
class ComponentVisitor {
public:
    static engine::Ref<engine::SceneObject> FindChild(const engine::Ref<engine::Component>& behaviour,
                                                      const std::string& name);
    static void FindChildren(const engine::Ref<engine::Component>& behaviour, const std::string& name,
                             std::vector<engine::Ref<engine::SceneObject>>& list);
};

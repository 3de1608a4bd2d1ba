/*
 * Passes its own `this` on, so a plain marker carries this type's name.
 */
#include "screens/forcegraph/UIFDGNode.h"

#include <utility>

UIFDGNode::UIFDGNode(engine::Ref<engine::SceneObject> sceneObject, int id, UIFDGNodeType type)
    : UIFDGNode(std::move(sceneObject), id, type, this) {}

float UIFDGNode::Size() const {
    return 1;
}

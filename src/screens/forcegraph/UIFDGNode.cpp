#include "screens/forcegraph/UIFDGNode.h"

#include <utility>

UIFDGNode::UIFDGNode(engine::Ref<engine::SceneObject> sceneObject, int id, UIFDGNodeType type)
    : UIFDGNode(std::move(sceneObject), id, type, engine::TypeName<UIFDGNode>()) {}

UIFDGNode::UIFDGNode(engine::Ref<engine::SceneObject> sceneObject, int id, UIFDGNodeType type,
                     const std::string& typeName)
    : UISceneObjectWrapper(std::move(sceneObject), typeName), _id(id), _nodeType(type) {}

float UIFDGNode::Size() const {
    return 1;
}

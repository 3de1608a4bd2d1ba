#include "framework/model/Node.h"

#include "framework/SceneObjectFactory.h"

Node::Node() : SceneObjectWrapper(SceneObjectFactory::Create(true), engine::TypeName<Node>()) {}

void Node::Dispose() {
    SceneObjectFactory::Destroy(GetSceneObject());
}

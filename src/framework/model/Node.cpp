/*
 * Creates its scene object through the factory and destroys it there in Dispose.
 */
#include "framework/model/Node.h"

#include "framework/SceneObjectFactory.h"

Node::Node() : SceneObjectWrapper(SceneObjectFactory::Create(true), this) {}

void Node::Dispose() {
    SceneObjectFactory::Destroy(GetSceneObject());
}

#pragma once

#include "framework/scene/SceneObjectWrapper.h"
#include "platform/engine/TypeName.h"

// A wrapper that owns the fresh holder object it creates (through SceneObjectFactory, kept across scene
// loads). After Dispose it keeps the destroyed reference, so the wrapper calls follow the missing-object
// rule. Main thread only.
class Node : public SceneObjectWrapper {
public:
    Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    virtual void Dispose();
};

ENGINE_TYPE_NAME(Node, "Node")
